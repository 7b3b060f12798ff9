// What the calculator's commands (--report, --history) have in common: the
// output formats, the text forms of figures for CSV and JSON, messages on
// standard error and output that is written whole or not at all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/real48.h"

namespace calc {

enum class OutputFormat : std::uint8_t { Text, Csv, Json };

// "text", "csv" or "json"; nullopt for anything else.
std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// An amount as a plain decimal: two places after a ".", no thousands
// separators, "-" before a negative one; rounded as the report rounds.
std::string PlainAmount(Real48 amount);
// One CSV record (RFC 4180): fields quoted where they need it, CR LF at the end.
std::string CsvRecord(std::initializer_list<std::string_view> fields);
// A JSON string literal.
std::string JsonString(std::string_view text);

// Writes a line to standard error; returns the failure status, 1.
int CommandFailure(std::string_view message);

// The output "-" is standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// Returns 0 when `output` names none of the data files, else 1 with a message.
int RefuseDataFileOutput(std::optional<std::string_view> output,
                         std::span<const std::string> data_files);

// Writes `bytes` to standard output (no `output`) or to the file `output`:
// a file of its own beside it that takes its place once complete, so that a
// failure leaves any old file as it was. Returns 0, or 1 with a message.
int WriteCommandOutput(std::string_view bytes, std::optional<std::string_view> output);

}  // namespace calc
