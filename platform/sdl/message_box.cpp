#include "platform/sdl/message_box.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/unique_fd.h"

namespace pc::sdl {

bool HasTerminal() {
  if (::isatty(STDOUT_FILENO) != 0 || ::isatty(STDERR_FILENO) != 0) return true;
  const dos::UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  return tty.valid();
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace pc::sdl
