// The window's icon, from the PNG the program was built with.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace pc::sdl {

// Gives the window the icon; an empty or unreadable PNG leaves it without one.
void SetWindowIcon(SDL_Window* window, std::span<const std::uint8_t> png);

}  // namespace pc::sdl
