/*
 * Describes the program to the platform layer and hands it ZandoleMain to run; the result becomes
 * the exit status.
 */
#include "game/gamescreenservices.h"
#include "game/startup.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  const pc::ProgramInfo info{
      .name = "zandole",
      .version_line = "zandole 1.00 revision 3",
      .description = "zandole - a falling-card poker puzzle: steer the cards into poker hands",
      .default_front_end = pc::FrontEndKind::Window,
      .data_directory = "zandole",
      .installed_data = ZANDOLE_INSTALLED_DATA,
      .prints = false,
      .printer_environment = "",
      .value_options = {},
  };
  // This comes before RunProgram because RunAction and ChooseGame reach their dialogs through the
  // installed table.
  game::InstallScreens(&game::GameScreens());
  return pc::RunProgram(argc, argv, info, game::ZandoleMain);
}
