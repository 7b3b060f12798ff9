// The rules of play apart from scoring: the three game types, dealing, the
// falling card and its steering, landing and the end of a game, as a state
// machine stepped once per pass of the main loop.
#pragma once

#include <cstdint>
#include <string>

namespace game {

inline constexpr std::uint8_t kJokersAsStoppers = 1;
inline constexpr std::uint8_t kFaceDownCards = 2;
inline constexpr std::uint8_t kFixedCards = 3;

inline constexpr std::uint16_t kFallDelay = 30;   // passes between fall steps
inline constexpr std::uint16_t kClearPause = 15;  // a clear shows this long
inline constexpr std::uint16_t kSettlePause = 7;  // before column 3 is rescanned
inline constexpr std::uint16_t kFaceDownCycle = 5;

struct PlayState {
  std::uint8_t GameType = kJokersAsStoppers;
  std::uint16_t FallDelay = kFallDelay;
  std::uint16_t StepDelay = 0;
  std::uint16_t FaceDownCycle = kFaceDownCycle;
  std::uint16_t FaceDownCountdown = kFaceDownCycle;
  // The game-type prompt keeps its last entry, so Enter alone repeats it.
  std::string game_type_entry;
};

PlayState& Play();
void ResetPlay();

void GameStep();
void SteerCard();
void ChooseGame();
void ResetBoard();
void GameOver();

}  // namespace game
