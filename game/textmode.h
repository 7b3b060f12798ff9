// The text screen the game leaves graphics for, and speaks on before it.
#pragma once

#include <cstdint>

namespace game {

inline constexpr std::uint8_t kTextMode = 3;

// Sets BIOS text mode 3, which also clears the screen.
void SetTextMode();
bool InTextMode();

}  // namespace game
