// The game's one way out, for the normal end and every fatal error.
#pragma once

#include <string>

namespace game {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;

// Saves the high-score table (once it has been read), leaves the display to
// the host shell or returns to text mode, closes the sound, releases the
// pictures, prints the message and ends the program: with status 0 without a
// message, 1 after one, since every message reports a failure and a caller
// of the program must be able to tell. Also the engine's fatal handler.
[[noreturn]] void GameExit(const std::string& message = {});
// The same with a status of the caller's choice.
[[noreturn]] void GameExit(const std::string& message, int status);

// Forgets an exit that was under way.
void ResetExit();

}  // namespace game
