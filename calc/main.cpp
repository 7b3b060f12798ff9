#include "calc/startup.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  const pc::ProgramInfo info{
      .name = "ledgerly",
      .version_line = "ledgerly 2.00",
      .description =
          "ledgerly - a net-worth calculator: what you own, what you owe, and the analysis",
      .default_front_end = pc::FrontEndKind::Terminal,
      .data_directory = "",
      .installed_data = "",
      .prints = true,
      .printer_environment = "LEDGERLY_PRINTER",
      .value_options =
          {
              {.name = "--report",
               .value = "FILE.LDG",
               .help = "write the report of data file FILE.LDG and end (no screens)"},
              {.name = "--output",
               .value = "OUT",
               .help = "with --report: the report's file (default: standard output)"},
          },
  };
  return pc::RunProgram(argc, argv, info, calc::LedgerlyMain);
}
