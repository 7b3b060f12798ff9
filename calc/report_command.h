// The report written from the command line: a data file read as the Load
// action reads it, its document in the report-file form or its figures as
// CSV or JSON, written to a file or to standard output.
#pragma once

#include <optional>
#include <string_view>

#include "calc/command_output.h"

namespace calc {

// Reads a data file into the groups; 0, or 1 with a message on standard
// error when it is missing, short or unreadable.
int LoadDataFileForCommand(std::string_view data_file);

// Returns the exit status: 0 when the report is written, 1 with a message on
// standard error when the data file is missing, short or unreadable, when the
// output is the data file itself (nothing is written then) or when the report
// cannot be written.
int RunReportCommand(std::string_view data_file, std::optional<std::string_view> output,
                     OutputFormat format = OutputFormat::Text);

}  // namespace calc
