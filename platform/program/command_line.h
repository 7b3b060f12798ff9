// Inside the runner: the parsed command line and the run's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/program.h"

namespace pc {

struct CommandLine {
  HostOptions options;
  bool help = false;
  bool version = false;
};

// The host options of a command line; nullopt with a message in `error` on a bad one.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                            const ProgramInfo& info, std::string& error);
// Lists the host options on standard output.
void PrintHelp(const ProgramInfo& info);
// The options that Options() gives for the rest of the run.
void SetOptions(HostOptions options);

}  // namespace pc
