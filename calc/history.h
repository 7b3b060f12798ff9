// Net worth over time: one row for each of several data files, in date order,
// as a table, CSV or JSON, and as a chart drawn by the PC's plotter.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/command_output.h"
#include "calc/groups.h"
#include "platform/plotter.h"

namespace calc {

struct HistoryRow {
  pc::ChartDate date;
  std::string file;
  Totals totals;
  // As the report says: a difference of totals beyond range is no figure.
  bool net_worth_known = true;
  // Net worth since the row before; none in the first, nor next to an unknown one.
  std::optional<Real48> change;
};

// A date of the form YYYY-MM-DD or YYYYMMDD in a file's name (not its
// directory), standing apart from other digits; nullopt without a valid one.
std::optional<pc::ChartDate> DateInFileName(std::string_view path);
// "YYYY-MM-DD".
std::string IsoDate(const pc::ChartDate& date);
// The chart's format from the name's extension (.png, .svg, .pdf in any case).
std::optional<pc::ChartFormat> ChartFormatOf(std::string_view path);

std::string HistoryText(std::span<const HistoryRow> rows);
std::string HistoryCsv(std::span<const HistoryRow> rows);
std::string HistoryJson(std::span<const HistoryRow> rows);
pc::Chart HistoryChart(std::span<const HistoryRow> rows);

// The data files of the arguments (a directory stands for its *.LDG files)
// read into rows dated by their names, else by their modification dates, and
// sorted by date; a file that cannot be read ends it with a message on
// standard error and status 1, as does an argument list without data files.
// With `chart`, the chart is drawn as well; nothing is written when anything
// fails before.
int RunHistoryCommand(std::span<const std::string> arguments,
                      std::optional<std::string_view> output, OutputFormat format,
                      std::optional<std::string_view> chart);

}  // namespace calc
