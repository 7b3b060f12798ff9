// The variables the game's modules share: the loop's state, the key of the
// current pass, the display and start-up choices, the click detector.
#pragma once

#include <cstdint>

#include "engine/mouse.h"

namespace game {

// GameState values.
inline constexpr std::int16_t kStateQuit = 0;
inline constexpr std::int16_t kStateIdle = 1;  // no card in play
inline constexpr std::int16_t kStateZapped = 2;
inline constexpr std::int16_t kStateDeal = 3;
inline constexpr std::int16_t kStateFalling = 4;
inline constexpr std::int16_t kStateLanded = 5;
inline constexpr std::int16_t kStateSettle = 6;
inline constexpr std::int16_t kStateRescan = 7;

inline constexpr std::uint16_t kCgaVideoMode = 6;
inline constexpr std::uint16_t kEgaVideoMode = 14;

struct GlobalsState {
  std::int16_t GameState = kStateIdle;
  // The key of this pass: its character or, for an extended key, its scan code.
  std::uint8_t KeyCode = 0;
  bool KeyHit = false;
  std::uint16_t VideoMode = 0;  // 0 until chosen
  bool ShellPresent = false;
  bool AllowCardChange = false;
  bool Exiting = false;
  // A click counts only when a button goes down while this is set; it is set
  // again while no button is down.
  bool MouseArmed = false;
  std::uint32_t LastTick = 0;
  // Set by the graphics set-up once the graphics mode is on; until then the
  // exit draws nothing.
  bool GraphicsEntered = false;
  // The window was closed once and the quit prompt was asked for.
  bool CloseAsked = false;
  engine::MouseReading mouse{};
};

GlobalsState& Game();
void ResetGlobals();

}  // namespace game
