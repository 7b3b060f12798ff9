// A recording stand-in for the game's screens, a front end that gives input
// when the game waits, and a fixture that starts each test from a fresh
// machine, fresh modules of every layer and an empty game directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/screenservices.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "support/scripted_front_end.h"
#include "support/temp_dir.h"

struct DrawnPicture {
  int index, x, y;
  friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};

struct ScreensLog {
  std::vector<DrawnPicture> pictures;
  std::vector<std::pair<int, int>> backgrounds;  // (column, fine row)
  std::vector<std::string> boxes;                // texts of ShowMessageBox
  std::vector<std::string> questions;            // texts of AskYesNo
  int closed = 0;
  int help = 0, about = 0, toggles = 0, sound_icons = 0, freed = 0;
  std::vector<std::uint16_t> graphics_sets;
  // Scripted input: ReadLine leaves the text as the script says and ends with
  // its key (with the queue empty it keeps the text and ends with Enter);
  // AskYesNo answers 'N' once its queue is empty.
  std::deque<std::pair<std::string, std::uint8_t>> lines;
  std::vector<std::string> line_starts;  // the text each ReadLine began with
  std::deque<char> answers;
};

ScreensLog& Log();

// Card pictures are 56 x 28, so cells lie at x = 24 + 56c, y = 1 + 7r.
constexpr int CellX(int column) { return 24 + 56 * column; }
constexpr int CellY(int row) { return 1 + 7 * row; }

// Sets the BIOS tick count so that the DOS clock shows this second of the day.
void SetTimeOfDay(std::uint32_t seconds);

// A host shell on vector 60h with this card type and flags byte.
void InstallHostShell(std::uint8_t card_type, std::uint8_t flags);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Powers the machine on again with another configuration.
  void PowerOn(const pc::Config& config);
  // Script steps for the front end.
  void WhenIdle(std::function<void()> step) { front_end_.Then(std::move(step)); }
  void KeyWhenIdle(std::uint16_t key) { front_end_.Key(key); }
  // Small valid sound files in the game directory.
  void WriteSoundFiles() const;
  testsupport::TempDir temp_{"game_test"};
  const std::filesystem::path directory_ = temp_.Path();
  testsupport::ScriptedFrontEnd front_end_;
};

// Runs code that ends the program; returns its exit status, or -1 if it returned.
template <typename F>
int ExitStatusOf(F&& code) {
  try {
    code();
  } catch (const pc::ProgramExit& ended) {
    return ended.code;
  }
  return -1;
}
