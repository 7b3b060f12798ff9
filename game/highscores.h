// The list of the eight best scores with the players' names, kept in
// ZANDOLE.CFG in the game directory: 8 signed 32-bit little-endian scores,
// best first, then 8 names of 21 bytes (20 characters padded with spaces, a
// zero byte). Nothing else is in the file.
#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr int kHighScoreEntries = 8;
inline constexpr int kNameLength = 20;
inline constexpr int kNameField = kNameLength + 1;
inline constexpr std::size_t kScoreBytes = kHighScoreEntries * 4;
inline constexpr std::size_t kNameBytes = kHighScoreEntries * kNameField;
inline constexpr char kConfigFile[] = "ZANDOLE.CFG";

using NameField = std::array<char, kNameField>;

struct HighScoresState {
  std::array<std::int32_t, kHighScoreEntries> scores{};
  std::array<NameField, kHighScoreEntries> names{};
  bool read = false;  // the start-up read has run; only then is the file written back
};

HighScoresState& HighScores();
void ResetHighScores();

// A fresh table: scores 0, names of 20 spaces.
void FreshHighScores();
void ReadHighScores();
void SaveHighScores();
// 1 when the current score entered the list (the player then named it).
int EnterHighScore();
void ShowScores();

}  // namespace game
