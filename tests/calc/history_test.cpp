/*
 * Runs the history command on data files in a temporary directory and compares its table, messages
 * and chart. Save writes a named data set, Touch dates a file whose name carries no date, and Run
 * calls the command. Rows are sorted by date before each change is worked out from the row above.
 * The table goes to the named output or, without one, to the console; a result of 1 means an error
 * was reported and no table written.
 */
#include "calc/history.h"

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/datafile.h"
#include "document_fixture.h"
#include "temp_dir.h"

namespace calctest {
namespace {

class History : public TempDirTest {
 protected:
  // Saves the named data set under `path`.
  void Save(std::string_view set, const std::string& path) {
    const auto found = std::ranges::find(DataSets(), set, &DataSet::name);
    // An unknown name ends here, before the iterator is dereferenced. The assertion returns from
    // this helper only, so the calling test goes on.
    ASSERT_NE(found, DataSets().end());
    Load(*found);
    ASSERT_EQ(calc::SaveDataRecords(path).io_result, 0);
  }

  // Sets a file's modification time to noon of a local date.
  void Touch(const std::string& path, int year, int month, int day) {
    // tm counts years from 1900 and months from 0. A tm_isdst of -1 lets mktime work out daylight
    // saving time, and noon keeps an hour's shift from changing the date.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    // Save uses the bare path and this line dir_ / path for the same file, so the tests rely on
    // dir_ being the working directory.
    ASSERT_EQ(::utime((dir_ / path).c_str(), &times), 0);
  }

  int Run(std::vector<std::string> arguments, std::optional<std::string_view> output,
          calc::OutputFormat format = calc::OutputFormat::Csv,
          std::optional<std::string_view> chart = std::nullopt) {
    return calc::RunHistoryCommand(arguments, output, format, chart);
  }
};

TEST(HistoryDates, DatesInFileNames) {
  struct Case {
    std::string_view path;
    std::optional<std::string_view> date;
  };
  const Case cases[] = {
      {"2026-01-31.LDG", "2026-01-31"},
      {"books/NW20251231.LDG", "2025-12-31"},
      {"worth 2024-02-29 final.LDG", "2024-02-29"},
      {"2023-02-29.LDG", std::nullopt},      // not a leap year
      {"2026-13-01.LDG", std::nullopt},      // no such month
      {"2026-04-31.LDG", std::nullopt},      // no such day
      {"120260131.LDG", std::nullopt},       // part of a longer number
      {"2026-0131.LDG", std::nullopt},       // separators in both places or none
      {"2026-01-31/JAN.LDG", std::nullopt},  // the directory's name does not count
      {"JAN.LDG", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto date = calc::DateInFileName(c.path);
    // Compared as ISO text, so that a failure prints a readable date.
    EXPECT_EQ(date ? std::optional<std::string>{calc::IsoDate(*date)} : std::nullopt,
              c.date ? std::optional<std::string>{*c.date} : std::nullopt)
        << c.path;
  }
}

// Rows in date order, whatever the order of the arguments, the date from the
// name or else from the file's modification; each with the change in net
// worth since the row before.
TEST_F(History, RowsInDateOrderWithTheirChanges) {
  Save("networth_10000", "2026-06-30.LDG");
  Save("negative", "NW20251231.LDG");
  Save("cash_only", "undated.ldg");
  Touch("undated.ldg", 2026, 3, 15);
  // The arguments come newest first. The oldest row has nothing before it and leaves its change
  // empty; the others are 500 - (-11500) = 12000 and 10000 - 500 = 9500.
  ASSERT_EQ(Run({"2026-06-30.LDG", "undated.ldg", "NW20251231.LDG"}, "OUT.CSV"), 0);
  EXPECT_EQ(Get("OUT.CSV"),
            "date,file,total_assets,total_liabilities,net_worth,change\r\n"
            "2025-12-31,NW20251231.LDG,500.00,12000.00,-11500.00,\r\n"
            "2026-03-15,undated.ldg,500.00,0.00,500.00,12000.00\r\n"
            "2026-06-30,2026-06-30.LDG,12000.00,2000.00,10000.00,9500.00\r\n");
  EXPECT_EQ(pc::TakeErrors(), "");

  // Another argument order gives the same rows. The text form groups thousands, marks a rise with
  // + and leaves no trailing blanks where the change is missing.
  ASSERT_EQ(Run({"2026-06-30.LDG", "NW20251231.LDG", "undated.ldg"}, std::nullopt,
                calc::OutputFormat::Text),
            0);
  EXPECT_EQ(
      pc::TakeConsole(),
      "Date        File            Total assets  Total liabilities   Net worth      Change\r\n"
      "2025-12-31  NW20251231.LDG        500.00          12,000.00  -11,500.00\r\n"
      "2026-03-15  undated.ldg           500.00               0.00      500.00  +12,000.00\r\n"
      "2026-06-30  2026-06-30.LDG     12,000.00           2,000.00   10,000.00   +9,500.00\r\n");
}

TEST_F(History, ADirectoryStandsForItsDataFiles) {
  std::filesystem::create_directory(dir_ / "books");
  Save("household", "books/2026-02-01.ldg");
  Save("zeros", "books/2026-01-01.LDG");
  Put("books/notes.txt", "not a data file");
  // Both spellings of the extension are picked up and notes.txt is passed over. The first row's
  // change is null, not 0, since there is nothing to compare with.
  ASSERT_EQ(Run({"books"}, std::nullopt, calc::OutputFormat::Json), 0);
  EXPECT_EQ(pc::TakeConsole(),
            "{\n  \"rows\": [\n"
            "    {\"date\": \"2026-01-01\", \"file\": \"books/2026-01-01.LDG\", \"total_assets\": "
            "0.00, \"total_liabilities\": 0.00, \"net_worth\": 0.00, \"change\": null},\n"
            "    {\"date\": \"2026-02-01\", \"file\": \"books/2026-02-01.ldg\", \"total_assets\": "
            "289551.50, \"total_liabilities\": 130850.40, \"net_worth\": 158701.10, \"change\": "
            "158701.10}\n  ]\n}\n");
}

// Any file that cannot be read ends the command before anything is written.
TEST_F(History, ErrorsWriteNothing) {
  Save("zeros", "2026-01-01.LDG");
  Put("SHORT.LDG", std::string(12, '\0'));
  std::filesystem::create_directory(dir_ / "empty");
  struct Case {
    std::vector<std::string> arguments;
    std::string_view output;
    std::string_view message;
  };
  // A bad file stops the command whether it comes first or last. In the last row SHORT.LDG is bad
  // too, yet the message is about the output: that check comes before SHORT.LDG is reported, and
  // it recognises ./2026-01-01.LDG and 2026-01-01.LDG as one file.
  const Case cases[] = {
      {{"2026-01-01.LDG", "MISSING.LDG"}, "OUT.CSV", "MISSING.LDG does not exist.\n"},
      {{"SHORT.LDG", "2026-01-01.LDG"},
       "OUT.CSV",
       "SHORT.LDG is too short for a data file: it holds 12 of its 252 bytes.\n"},
      {{"empty"}, "OUT.CSV", "No data files (*.LDG) in the arguments.\n"},
      {{"2026-01-01.LDG", "SHORT.LDG"},
       "./2026-01-01.LDG",
       "./2026-01-01.LDG is the data file 2026-01-01.LDG; choose another output.\n"},
  };
  const std::string data = Get("2026-01-01.LDG");
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments, c.output), 1) << c.message;
    EXPECT_EQ(pc::TakeErrors(), c.message);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"2026-01-01.LDG", "SHORT.LDG", "empty"}));
  EXPECT_EQ(Get("2026-01-01.LDG"), data);
}

// Keeps what each call was given in place of drawing. The error text is filled in on success too,
// so the return value alone tells whether the chart was drawn.
class RecordingPlotter final : public pc::Plotter {
 public:
  bool Plot(const pc::Chart& chart, pc::ChartFormat format, std::string_view path,
            std::string& error) override {
    charts.push_back(chart);
    formats.push_back(format);
    paths.emplace_back(path);
    error = "the disk is full";
    return succeed;
  }
  bool succeed = true;
  std::vector<pc::Chart> charts;
  std::vector<pc::ChartFormat> formats;
  std::vector<std::string> paths;
};

// The chart gets the rows' dates and totals; when it cannot be drawn, the
// table is not written either.
TEST_F(History, TheChartGoesToThePlotter) {
  Save("networth_10000", "2026-06-30.LDG");
  Save("negative", "2025-12-31.LDG");
  RecordingPlotter plotter;
  // From here on a pointer to a local object is registered, which the last line of the test takes
  // back.
  pc::ConnectPlotter(&plotter);
  ASSERT_EQ(
      Run({"2026-06-30.LDG", "2025-12-31.LDG"}, "OUT.CSV", calc::OutputFormat::Csv, "worth.SVG"),
      0);
  ASSERT_EQ(plotter.charts.size(), 1u);
  const pc::Chart& chart = plotter.charts[0];
  EXPECT_EQ(plotter.formats[0], pc::ChartFormat::Svg);
  EXPECT_EQ(plotter.paths[0], "worth.SVG");
  ASSERT_EQ(chart.dates.size(), 2u);
  EXPECT_EQ(calc::IsoDate(chart.dates[0]), "2025-12-31");
  EXPECT_EQ(calc::IsoDate(chart.dates[1]), "2026-06-30");
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].label, "Net worth");
  EXPECT_TRUE(chart.series[0].primary);
  // Values follow the dates, oldest first, although the arguments name the files the other way
  // round.
  EXPECT_EQ(chart.series[0].values, (std::vector<double>{-11500, 10000}));
  EXPECT_EQ(chart.series[1].values, (std::vector<double>{500, 12000}));
  EXPECT_EQ(chart.series[2].values, (std::vector<double>{12000, 2000}));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "OUT.CSV"));

  // Left in place, the first run's table would make the last check fail.
  std::filesystem::remove(dir_ / "OUT.CSV");
  plotter.succeed = false;
  EXPECT_EQ(Run({"2026-06-30.LDG"}, "OUT.CSV", calc::OutputFormat::Csv, "worth.png"), 1);
  EXPECT_EQ(pc::TakeErrors(), "worth.png cannot be drawn: the disk is full.\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.CSV"));
  pc::ConnectPlotter(nullptr);
}

// The extension of the last path part decides, in any letter case: the dot in dir.v1 is ignored,
// and dir.png/x has no extension.
TEST(HistoryCharts, FormatsFromTheExtension) {
  EXPECT_EQ(calc::ChartFormatOf("a.png"), pc::ChartFormat::Png);
  EXPECT_EQ(calc::ChartFormatOf("dir.v1/A.PDF"), pc::ChartFormat::Pdf);
  EXPECT_EQ(calc::ChartFormatOf("x.Svg"), pc::ChartFormat::Svg);
  EXPECT_EQ(calc::ChartFormatOf("x.jpg"), std::nullopt);
  EXPECT_EQ(calc::ChartFormatOf("dir.png/x"), std::nullopt);
}

}  // namespace
}  // namespace calctest
