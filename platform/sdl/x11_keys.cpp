/*
 * Unwraps SDL's system events to reach the raw X11 key code.
 */
#include "platform/sdl/x11_keys.h"

#include <SDL_syswm.h>

namespace pc::sdl {

std::optional<unsigned> X11KeyPressCode(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // `msg` is a union over window systems, so the subsystem test must precede reading `x11`.
  if (event.type == SDL_SYSWMEVENT && event.syswm.msg != nullptr &&
      event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
      event.syswm.msg->msg.x11.event.type == KeyPress) {
    return event.syswm.msg->msg.x11.event.xkey.keycode;
  }
#else
  (void)event;
#endif
  return std::nullopt;
}

}  // namespace pc::sdl
