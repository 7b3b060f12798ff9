#include "game/gamescreenservices.h"
#include "game/startup.h"
#include "platform/program.h"
#include "program_icon.h"

int main(int argc, char** argv) {
  const pc::ProgramInfo info{
      .name = "zandole",
      .version_line = "zandole 1.00 revision 3",
      .default_front_end = pc::FrontEndKind::Window,
      .data_directory = "zandole",
      // It prints nothing, but LPT1 goes where the calculator's printer does.
      .printer_environment = "LEDGERLY_PRINTER",
      .value_options = {},
      .icon_png = kProgramIconPng,
  };
  game::InstallScreens(&game::GameScreens());
  return pc::RunProgram(argc, argv, info, game::ZandoleMain);
}
