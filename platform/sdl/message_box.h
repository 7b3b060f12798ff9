// A message for a user who has no terminal to read it on.
#pragma once

#include <string>

namespace pc::sdl {

// Shows `text` in an error box titled `title` and waits until it is closed;
// nothing when no display can show it.
void ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace pc::sdl
