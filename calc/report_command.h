// The report written from the command line: a data file read as the Load
// action reads it, its document in the report-file form, written to a file
// or to standard output.
#pragma once

#include <optional>
#include <string_view>

namespace calc {

// Returns the exit status: 0 when the report is written, 1 with a message on
// the console when the data file is missing, short or unreadable (nothing is
// written then) or when the report cannot be written.
int RunReportCommand(std::string_view data_file, std::optional<std::string_view> output);

}  // namespace calc
