/*
 * Hands an error to SDL's simple message box, which needs neither SDL_Init nor a parent window
 * first.
 */
#include "platform/sdl/message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace pc::sdl {

void ShowErrorBox(const std::string& title, const std::string& text) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace pc::sdl
