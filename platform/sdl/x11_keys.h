// The X server's own view of a key press, which SDL passes on as a system
// event: kept apart, since the X headers define names such as None.
#pragma once

#include <SDL.h>

#include <optional>

namespace pc::sdl {

// The X key code of a key press; nullopt for any other event.
std::optional<unsigned> X11KeyPressCode(const SDL_Event& event);

}  // namespace pc::sdl
