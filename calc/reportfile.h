// Report files: the document as plain text lines ended by CR LF, without
// markup, centred lines set in 65 columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textui/stringlist.h"

namespace calc {

inline constexpr int kReportWidth = 65;

// The bytes that one document line becomes in the file.
std::string ReportFileLine(std::string_view line);
// Writes one line to an open file; the run-time I/O result (0 = done).
std::uint16_t WriteReportLine(std::uint16_t handle, std::string_view line);
// Writes every line of the document and stops at the first failure.
std::uint16_t WriteReportLines(std::uint16_t handle, textui::StringList document);

}  // namespace calc
