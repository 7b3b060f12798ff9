// The engine's way out for conditions the game cannot continue from.
//
// The engine sits below the game, whose single exit routine prints the message
// and ends the program; the game installs that routine here at start-up.
#pragma once

#include <string>

namespace engine {

// Must not return.
using FatalHandler = void (*)(const std::string& message);

// Installs the handler; nullptr restores the default, which prints the
// message on the console and ends the program with exit code 1.
void SetFatalHandler(FatalHandler handler);

// Back to the default handler, as before the game installs its own.
void ResetFatal();

[[noreturn]] void EngineFatal(const std::string& message);

}  // namespace engine
