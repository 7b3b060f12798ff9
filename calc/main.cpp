#include "calc/startup.h"
#include "platform/program.h"
#include "program_icon.h"

int main(int argc, char** argv) {
  const pc::ProgramInfo info{
      .name = "ledgerly",
      .version_line = "ledgerly 2.00",
      .default_front_end = pc::FrontEndKind::Terminal,
      .data_directory = "",
      .printer_environment = "LEDGERLY_PRINTER",
      .value_options =
          {
              {.name = "--report", .value = "VALUE", .help = "an option of ledgerly"},
              {.name = "--output", .value = "VALUE", .help = "an option of ledgerly"},
          },
      .icon_png = kProgramIconPng,
  };
  return pc::RunProgram(argc, argv, info, calc::LedgerlyMain);
}
