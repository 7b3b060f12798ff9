// The main loop: one pass reads at most one key or one click, dispatches it,
// steps the game and waits for the next 70 Hz tick.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace game {

// What the function keys and the six panel buttons do, top button first.
enum class Action : std::uint8_t { Help, Sound, NewGame, Scores, About, Quit };

void RunAction(Action action);
// Picks the panel button under a click, if any, and runs it.
void PanelClick(std::uint16_t x, std::uint16_t y);
void MainLoopPass();
// Passes until the player quits.
void MainLoop();
// The host asks the game to end. Closing the window asks as Esc does; a
// second close before the answer, or a signal, ends at once through GameExit,
// so the high scores are saved either way, with the status the host gave.
void HostQuit(pc::QuitReason reason, int status);

}  // namespace game
