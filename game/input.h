// The keyboard through the BIOS, and the waits that take a key or a click.
#pragma once

#include <cstdint>

namespace game {

// Whether the BIOS holds a key.
bool KeyWaiting();
// Takes the next key word (scan code x 256 + character), waiting for one.
std::uint16_t ReadKeyWord();
// Reads and discards keys while one is waiting.
void FlushKeys();
// Flushes the keyboard, then waits for a key (consumed) or a click.
void WaitKeyOrClick();

}  // namespace game
