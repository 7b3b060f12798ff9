// The main loop: one pass reads at most one key or one click, dispatches it,
// steps the game and waits for the next 70 Hz tick.
#pragma once

#include <cstdint>

namespace game {

// What the function keys and the six panel buttons do, top button first.
enum class Action : std::uint8_t { Help, Sound, NewGame, Scores, About, Quit };

void RunAction(Action action);
// Picks the panel button under a click, if any, and runs it.
void PanelClick(std::uint16_t x, std::uint16_t y);
void MainLoopPass();
// Passes until the player quits.
void MainLoop();

}  // namespace game
