// The window module's entry, which the runner's WindowLoader looks up.
#include "platform/host/window_loader.h"
#include "platform/program.h"
#include "platform/sdl/sdl_front_end.h"

namespace {

std::unique_ptr<pc::FrontEnd> OpenWindow(std::string program_name) {
  const pc::HostOptions& options = pc::Options();
  return std::make_unique<pc::sdl::SdlFrontEnd>(
      std::move(program_name),
      pc::sdl::WindowOptions{.scale = options.scale, .square_pixels = options.square_pixels});
}

}  // namespace

extern "C" const pc::WindowModule pc_window_module{&OpenWindow};
