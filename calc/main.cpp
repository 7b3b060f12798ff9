#include "calc/startup.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  const pc::ProgramInfo info{
      .name = "ledgerly",
      .version_line = "ledgerly 2.00",
      .default_front_end = pc::FrontEndKind::Terminal,
      .game_directory = false,
      .value_options = {"--report", "--output"},
  };
  return pc::RunProgram(argc, argv, info, calc::LedgerlyMain);
}
