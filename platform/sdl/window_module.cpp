// The window module's entry, which the runner's WindowLoader looks up.
#include "platform/host/window_loader.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_front_end.h"

namespace {

std::unique_ptr<pc::FrontEnd> OpenWindow(std::string program_name,
                                         const pc::WindowOptions& options) {
  return std::make_unique<pc::sdl::SdlFrontEnd>(std::move(program_name), options);
}

}  // namespace

extern "C" const pc::WindowModule pc_window_module{&OpenWindow, &pc::sdl::ShowErrorBox};
