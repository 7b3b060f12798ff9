/*
 * Describes the program to the platform layer and hands control to it. The command line, the
 * description and the calculator's entry point go into one call, whose result is the exit code of
 * the process.
 */
#include "calc/startup.h"
#include "platform/program.h"
#include "program_icon.h"

int main(int argc, char** argv) {
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new entry goes at its declared place.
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
              {.name = "--history",
               .value = "",
               .help =
                   "net worth by date of FILE... or a DIR's *.LDG (--history DIR --chart nw.png)"},
              {.name = "--format", .value = "FORMAT", .help = "text (default), csv or json"},
              {.name = "--output",
               .value = "OUT",
               .help = "the report's or history's file (default: standard output)",
               .output = true},
              {.name = "--chart",
               .value = "FILE",
               .help = "with --history: draw it as a chart, .png, .svg or .pdf",
               .output = true},
          },
      .wheel_scrolls = true,
      .icon_png = kProgramIconPng,
  };
  // info is a local of main, so it outlives this call and everything that runs inside it.
  return pc::RunProgram(argc, argv, info, calc::LedgerlyMain);
}
