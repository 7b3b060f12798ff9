/*
 * Turns several data files into dated rows of totals and writes them as a table, CSV or JSON, with
 * an optional chart. RunHistoryCommand expands the arguments into files, loads them one after
 * another into the shared category groups and takes the totals of each before the next load
 * replaces them. Rows are then sorted by date, and the changes between neighbours are worked out
 * from that order. The chart is drawn before the text is written, so a failed drawing leaves no
 * text output.
 */
#include "calc/history.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

#include "calc/document.h"
#include "calc/money.h"
#include "calc/report_command.h"
#include "platform/dos.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr std::string_view kDataMask = "*.LDG";
constexpr int kDosEpochYear = 1980;
constexpr std::string_view kDateSeparator = "-";

struct Column {
  std::string_view heading;
  bool right;  // amounts are right-aligned
};
constexpr std::array<Column, 6> kColumns = {{
    {"Date", false},
    {"File", false},
    {"Total assets", true},
    {"Total liabilities", true},
    {"Net worth", true},
    {"Change", true},
}};
constexpr std::string_view kColumnGap = "  ";

struct ChartFormatName {
  std::string_view extension;
  pc::ChartFormat format;
};
constexpr std::array<ChartFormatName, 3> kChartFormats = {{
    {".png", pc::ChartFormat::Png},
    {".svg", pc::ChartFormat::Svg},
    {".pdf", pc::ChartFormat::Pdf},
}};

constexpr std::uint32_t kNetWorthColour = 0x1F4E9A;
constexpr std::uint32_t kAssetsColour = 0x2E8B3A;
constexpr std::uint32_t kLiabilitiesColour = 0xC0392B;

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table; DateAt tests that before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Expects nothing but digits and has no overflow check; DateAt passes at most four characters that
// AllDigits has accepted.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool AllDigits(std::string_view text) { return std::ranges::all_of(text, IsDigit); }

// Where a date's parts stand in its two forms in a name.
struct DateLayout {
  std::size_t length, month_at, day_at;
  std::array<std::size_t, 2> separators_at;  // none in the short form
};
constexpr DateLayout kSeparatedDate = {10, 5, 8, {4, 7}};  // YYYY-MM-DD
constexpr DateLayout kCompactDate = {8, 4, 6, {}};         // YYYYMMDD
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kPartDigits = 2;

// A date of the layout at `at` of the name.
std::optional<pc::ChartDate> DateAt(std::string_view name, std::size_t at, const DateLayout& form) {
  if (at + form.length > name.size()) return std::nullopt;
  const std::string_view text = name.substr(at, form.length);
  for (const std::size_t separator : form.separators_at) {
    // Offset 0 marks an unused slot, which is how the compact form skips this test; a real
    // separator can't stand at 0, where the year begins.
    if (separator != 0 && text.substr(separator, 1) != kDateSeparator) return std::nullopt;
  }
  const std::string_view year = text.substr(0, kYearDigits);
  const std::string_view month = text.substr(form.month_at, kPartDigits);
  const std::string_view day = text.substr(form.day_at, kPartDigits);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  // Digits right before or after belong to some other number.
  if ((at > 0 && IsDigit(name[at - 1])) ||
      (at + form.length < name.size() && IsDigit(name[at + form.length]))) {
    // In "120240115.LDG" the compact form fails at 0 because a digit follows it, and at 1 because
    // a digit precedes it, so the nine-digit number yields no date.
    return std::nullopt;
  }
  const pc::ChartDate date{Number(year), Number(month), Number(day)};
  // The order matters: the month is range-checked before DaysInMonth uses it as an index.
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

pc::ChartDate ModificationDate(const std::string& path) {
  dos::FindData found;
  // The attributes let the search match hidden and system files too. A failed search or a zero
  // date gives 1980-01-01, because a zero date would unpack to month 0 and day 0.
  if (!dos::FindFirst(path, dos::kAttrHidden | dos::kAttrSystem, found).ok() || found.date == 0) {
    return {kDosEpochYear, 1, 1};
  }
  // A DOS date packs the years since 1980 above bit 8, the month in bits 5 to 8 and the day in
  // bits 0 to 4: 0x5A2F gives 45, 1 and 15, that is 2025-01-15.
  return {kDosEpochYear + (found.date >> 9), (found.date >> 5) & 0x0F, found.date & 0x1F};
}

// The data files an argument stands for.
std::vector<std::string> DataFilesOf(const std::string& argument) {
  const dos::Result attributes = dos::GetAttributes(argument);
  // Anything that is not a directory is returned as it stands, including a name whose attributes
  // can't be read; loading it later reports the failure.
  if (!attributes.ok() || (attributes.value & dos::kAttrDirectory) == 0) return {argument};
  // The current directory's files go by their bare names.
  const std::string directory = argument == "." || argument == "./" ? ""
                                : argument.ends_with('/')           ? argument
                                                                    : argument + "/";
  std::vector<std::string> files;
  dos::FindData found;
  // FindNext continues the search held in `found`, so the same record must be passed through the
  // whole loop. The files keep the order of the search; sorting by date comes later.
  for (dos::Result r = dos::FindFirst(directory + std::string{kDataMask}, 0, found); r.ok();
       r = dos::FindNext(found)) {
    files.push_back(directory + found.name);
  }
  return files;
}

std::string Trimmed(std::string text) {
  // Text of blanks alone becomes empty, since erase then gets npos as its count.
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string ChangeText(const std::optional<Real48>& change) {
  if (!change) return "";
  const std::string money = Trimmed(FormatMoney(*change));
  // A plus sign marks a rise; zero, a fall and the out-of-range text go without one.
  return IsNegative(*change) || IsZero(*change) || money == kOutOfRangeText ? money : "+" + money;
}

// Turns the flag into an optional, so that CSV can write an empty field and JSON null for an
// unknown net worth.
std::optional<Real48> NetWorthOf(const HistoryRow& row) {
  return row.net_worth_known ? std::optional<Real48>{row.totals.net_worth} : std::nullopt;
}

std::string OptionalAmount(const std::optional<Real48>& amount, std::string_view none) {
  return amount ? PlainAmount(*amount) : std::string{none};
}

}  // namespace

std::optional<pc::ChartDate> DateInFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The leftmost valid date wins, and an invalid one doesn't end the search:
  // "2024-13-01_2024-02-01.LDG" gives 2024-02-01.
  for (std::size_t at = 0; at < name.size(); ++at) {
    for (const DateLayout& form : {kSeparatedDate, kCompactDate}) {
      if (const auto date = DateAt(name, at, form)) return date;
    }
  }
  return std::nullopt;
}

std::string IsoDate(const pc::ChartDate& date) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
  return text.data();
}

std::optional<pc::ChartFormat> ChartFormatOf(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  // A slash after the last dot means the dot belongs to a directory, as in "charts.v1/net", and
  // the name has no extension.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string extension{path.substr(dot)};
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ChartFormatName& f : kChartFormats) {
    if (f.extension == extension) return f.format;
  }
  return std::nullopt;
}

std::string HistoryText(std::span<const HistoryRow> rows) {
  std::vector<std::array<std::string, kColumns.size()>> cells;
  for (const HistoryRow& row : rows) {
    cells.push_back({IsoDate(row.date), row.file, Trimmed(FormatMoney(row.totals.assets)),
                     Trimmed(FormatMoney(row.totals.liabilities)),
                     Trimmed(NetWorthText(row.totals)), ChangeText(row.change)});
  }
  std::array<std::size_t, kColumns.size()> widths{};
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    // Widths start from the headings and grow to the longest cell, so the padding below can't go
    // negative for either kind of line.
    widths[c] = kColumns[c].heading.size();
    for (const auto& line : cells) widths[c] = std::max(widths[c], line[c].size());
  }
  auto format_line = [&](const std::array<std::string, kColumns.size()>& line) {
    std::string text;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const std::string pad(widths[c] - line[c].size(), ' ');
      if (c > 0) text += kColumnGap;
      text += kColumns[c].right ? pad + line[c] : line[c] + pad;
    }
    // Removes the blanks that pad the last column, for instance under "Change" in the first row,
    // which has no change.
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\r\n";
  };
  std::array<std::string, kColumns.size()> headings;
  for (std::size_t c = 0; c < kColumns.size(); ++c) headings[c] = kColumns[c].heading;
  std::string text = format_line(headings);
  for (const auto& line : cells) text += format_line(line);
  return text;
}

std::string HistoryCsv(std::span<const HistoryRow> rows) {
  std::string csv =
      CsvRecord({"date", "file", "total_assets", "total_liabilities", "net_worth", "change"});
  for (const HistoryRow& row : rows) {
    csv += CsvRecord({IsoDate(row.date), row.file, PlainAmount(row.totals.assets),
                      PlainAmount(row.totals.liabilities), OptionalAmount(NetWorthOf(row), ""),
                      OptionalAmount(row.change, "")});
  }
  return csv;
}

std::string HistoryJson(std::span<const HistoryRow> rows) {
  std::string json = "{\n  \"rows\": [";
  const char* separator = "\n";
  for (const HistoryRow& row : rows) {
    json += separator;
    json += "    {\"date\": " + JsonString(IsoDate(row.date)) +
            ", \"file\": " + JsonString(row.file) +
            ", \"total_assets\": " + PlainAmount(row.totals.assets) +
            ", \"total_liabilities\": " + PlainAmount(row.totals.liabilities) +
            ", \"net_worth\": " + OptionalAmount(NetWorthOf(row), "null") +
            ", \"change\": " + OptionalAmount(row.change, "null") + "}";
    separator = ",\n";
  }
  json += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

pc::Chart HistoryChart(std::span<const HistoryRow> rows) {
  pc::Chart chart{.title = "Net worth over time",
                  .x_label = "Date",
                  .y_label = "Amount ($)",
                  .value_prefix = "$",
                  .dates = {},
                  .series = {{"Net worth", {}, kNetWorthColour, true},
                             {"Total assets", {}, kAssetsColour, false},
                             {"Total liabilities", {}, kLiabilitiesColour, false}}};
  for (const HistoryRow& row : rows) {
    chart.dates.push_back(row.date);
    // An unknown net worth goes in as NaN rather than being left out, so that the series stays as
    // long as the dates and later points keep their places.
    chart.series[0].values.push_back(row.net_worth_known
                                         ? static_cast<double>(ToLongDouble(row.totals.net_worth))
                                         : std::numeric_limits<double>::quiet_NaN());
    chart.series[1].values.push_back(static_cast<double>(ToLongDouble(row.totals.assets)));
    chart.series[2].values.push_back(static_cast<double>(ToLongDouble(row.totals.liabilities)));
  }
  return chart;
}

int RunHistoryCommand(std::span<const std::string> arguments,
                      std::optional<std::string_view> output, OutputFormat format,
                      std::optional<std::string_view> chart) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    for (std::string& file : DataFilesOf(argument)) files.push_back(std::move(file));
  }
  if (files.empty()) {
    return CommandFailure(arguments.empty() ? "--history needs data files or directories."
                                            : "No data files (*.LDG) in the arguments.");
  }
  // Both targets are checked against the complete input list before a file is loaded or anything
  // is written; a non-zero result becomes the exit status.
  if (const int refused = RefuseDataFileOutput(output, files)) return refused;
  if (const int refused = RefuseDataFileOutput(chart, files)) return refused;

  std::vector<HistoryRow> rows;
  for (const std::string& file : files) {
    if (const int failed = LoadDataFileForCommand(file)) return failed;
    // Must follow its own load directly, as the totals come from the shared groups that the next
    // file fills again.
    const Totals totals = ComputeTotals();
    const std::optional<pc::ChartDate> named = DateInFileName(file);
    rows.push_back({named ? *named : ModificationDate(file), file, totals, NetWorthKnown(totals),
                    std::nullopt});
  }
  // The sort is stable, so files of the same date keep the order in which the arguments gave them.
  std::ranges::stable_sort(rows, [](const HistoryRow& a, const HistoryRow& b) {
    return std::tie(a.date.year, a.date.month, a.date.day) <
           std::tie(b.date.year, b.date.month, b.date.day);
  });
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Needs the sorted rows. Net worths of 1000, unknown and 1500 leave all three rows without a
    // change: the third is not compared with the first.
    if (rows[i].net_worth_known && rows[i - 1].net_worth_known) {
      rows[i].change = rows[i].totals.net_worth - rows[i - 1].totals.net_worth;
    }
  }

  if (chart) {
    std::string error;
    // A chart name with no recognised extension is drawn as PNG.
    if (!pc::PlotChart(HistoryChart(rows), ChartFormatOf(*chart).value_or(pc::ChartFormat::Png),
                       *chart, error)) {
      return CommandFailure(std::string{*chart} + " cannot be drawn: " + error + ".");
    }
  }
  switch (format) {
    case OutputFormat::Csv:
      return WriteCommandOutput(HistoryCsv(rows), output);
    case OutputFormat::Json:
      return WriteCommandOutput(HistoryJson(rows), output);
    case OutputFormat::Text:
      break;
  }
  return WriteCommandOutput(HistoryText(rows), output);
}

}  // namespace calc
