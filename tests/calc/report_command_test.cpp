#include "calc/report_command.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "calc/datafile.h"
#include "calc/figures.h"
#include "calc/reportfile.h"
#include "document_fixture.h"
#include "temp_dir.h"
#include "textui/textbuffer.h"

namespace calctest {
namespace {

class ReportCommand : public TempDirTest {
 protected:
  // Saves a data set as FILE.LDG and returns the report file bytes it should give.
  std::string SaveHousehold() {
    Load(DataSets()[1]);
    EXPECT_EQ(calc::SaveDataRecords("FILE.LDG").io_result, 0);
    textui::TextBuffer buffer;
    calc::BuildDocument(buffer, calc::DocumentForm::File);
    std::string bytes;
    for (int i = 0; i < textui::ListCount(buffer.Lines()); ++i) {
      bytes += calc::ReportFileLine(textui::ListItemView(buffer.Lines(), i));
    }
    calc::ResetCategories();
    pc::TakeConsole();
    return bytes;
  }
};

TEST_F(ReportCommand, WritesTheReportFileForm) {
  const std::string report = SaveHousehold();
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", "OUT.RPT"), 0);
  EXPECT_EQ(Get("OUT.RPT"), report);
  EXPECT_EQ(pc::TakeConsole(), "");
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", std::nullopt), 0);
  EXPECT_EQ(pc::TakeConsole(), report);
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", "-"), 0);
  EXPECT_EQ(pc::TakeConsole(), report);
  EXPECT_EQ(pc::TakeErrors(), "");
}

TEST_F(ReportCommand, MissingOrShortDataFilesWriteNothing) {
  EXPECT_EQ(calc::RunReportCommand("NOPE.LDG", "OUT.RPT"), 1);
  EXPECT_EQ(pc::TakeErrors(), "NOPE.LDG does not exist.\n");
  Put("SHORT.LDG", std::string(9, '\0'));
  for (const auto format : {calc::OutputFormat::Text, calc::OutputFormat::Json}) {
    EXPECT_EQ(calc::RunReportCommand("SHORT.LDG", "OUT.RPT", format), 1);
    EXPECT_EQ(pc::TakeErrors(),
              "SHORT.LDG is too short for a data file: it holds 9 of its 252 bytes.\n");
  }
  EXPECT_EQ(calc::RunReportCommand("SHORT.LDG", std::nullopt), 1);
  EXPECT_EQ(pc::TakeErrors(),
            "SHORT.LDG is too short for a data file: it holds 9 of its 252 bytes.\n");
  EXPECT_EQ(pc::TakeConsole(), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.RPT"));
}

TEST_F(ReportCommand, ReportThatCannotBeWritten) {
  SaveHousehold();
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", "nodir/OUT.RPT"), 1);
  EXPECT_EQ(pc::TakeErrors(), "nodir/OUT.RPT cannot be written (I/O error 3).\n");
}

// A report that fails midway leaves the file it was to replace as it was,
// and no file of its own behind.
TEST_F(ReportCommand, FailedWriteLeavesTheOldOutput) {
  SaveHousehold();
  Put("OUT.RPT", "the old report");
  pc::dos::InjectFault(
      {.on = pc::dos::Fault::On::Write, .host_errno = ENOSPC, .count = -1, .path_contains = ""});
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", "OUT.RPT", calc::OutputFormat::Csv), 1);
  pc::dos::ClearFaults();
  EXPECT_EQ(pc::TakeErrors(), "OUT.RPT cannot be written (I/O error 101).\n");
  EXPECT_EQ(Get("OUT.RPT"), "the old report");
  EXPECT_EQ(Names(), (std::vector<std::string>{"FILE.LDG", "OUT.RPT"}));
}

TEST_F(ReportCommand, StandardOutputThatFailsIsAnError) {
  SaveHousehold();
  pc::SetConsoleDrain([] { return false; });
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", std::nullopt, calc::OutputFormat::Json), 1);
  EXPECT_EQ(pc::TakeErrors(), "Standard output cannot be written (I/O error 160).\n");
}

// The data file is never the output, by whatever name or link it is given.
TEST_F(ReportCommand, OutputThatIsTheDataFileIsRefused) {
  SaveHousehold();
  const std::string data = Get("FILE.LDG");
  std::filesystem::create_symlink("FILE.LDG", dir_ / "LINK.LDG");
  for (const std::string_view output : {"FILE.LDG", "./FILE.LDG", "LINK.LDG"}) {
    EXPECT_EQ(calc::RunReportCommand("FILE.LDG", output), 1) << output;
    EXPECT_EQ(pc::TakeErrors(),
              std::string{output} + " is the data file FILE.LDG; choose another output.\n");
    EXPECT_EQ(Get("FILE.LDG"), data);
  }
}

// The figures come from the analysis's own arithmetic; where the analysis
// shows a text instead of a number, there is no figure.
TEST_F(ReportCommand, FiguresFollowTheAnalysis) {
  struct Case {
    std::string_view set;
    std::optional<std::string> quick_ratio;
    std::optional<std::int64_t> fixed_asset_ratio;
    std::string_view net_worth;
    std::vector<std::string_view> projection;  // the first row, at 5, 7 and 9 %
  };
  const std::vector<Case> cases = {
      {"zeros", "1.00", 0, "0.00", {"0.00", "0.00", "0.00"}},
      {"negative", "0.25", 0, "-11500.00", {}},
      {"cash_only", std::nullopt, 0, "500.00", {"638.00", "701.50", "769.50"}},
      {"networth_10000", "6.00", 0, "10000.00", {"12760.00", "14030.00", "15390.00"}},
      {"fixed_30", std::nullopt, 30, "100.00", {"127.60", "140.30", "153.90"}},
  };
  for (const Case& c : cases) {
    const auto set = std::ranges::find(DataSets(), c.set, &DataSet::name);
    ASSERT_NE(set, DataSets().end());
    Load(*set);
    const calc::Figures f = calc::CurrentFigures();
    EXPECT_EQ(f.quick_ratio, c.quick_ratio) << c.set;
    EXPECT_EQ(f.fixed_asset_ratio, c.fixed_asset_ratio) << c.set;
    EXPECT_EQ(calc::PlainAmount(f.totals.net_worth), c.net_worth) << c.set;
    EXPECT_EQ(f.categories.size(), 35u);
    EXPECT_EQ(f.projection.size(), c.projection.empty() ? 0u : 9u) << c.set;
    for (std::size_t i = 0; i < c.projection.size() && i < f.projection.size(); ++i) {
      EXPECT_EQ(f.projection[i].years, 5);
      EXPECT_EQ(calc::PlainAmount(f.projection[i].value), c.projection[i]) << c.set;
    }
  }
}

// Totals beyond the amounts' range may have been cut: the report shows no net
// worth, ratio or projection of them, and the figures give none either; the
// totals themselves are the numbers held.
TEST_F(ReportCommand, NoFiguresFromTotalsBeyondRange) {
  Load({"huge", {{calc::CashGroup, 1, "90000000000000000"}, {calc::FixedGroup, 1, "10"}}});
  const calc::Figures f = calc::CurrentFigures();
  EXPECT_FALSE(f.net_worth_known);
  EXPECT_EQ(f.quick_ratio, std::nullopt);
  EXPECT_EQ(f.fixed_asset_ratio, std::nullopt);
  EXPECT_TRUE(f.projection.empty());
  const std::string json = calc::FiguresJson(f, "HUGE.LDG");
  EXPECT_NE(json.find("\"total_assets\": 89999999999934464.00,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"net_worth\": null,"), std::string::npos) << json;
  EXPECT_TRUE(calc::FiguresCsv(f).ends_with("\r\nnet_worth,,,,\r\n"));
}

TEST(ReportOutput, CsvFieldsAreQuotedWhereTheyNeedIt) {
  EXPECT_EQ(calc::CsvRecord({"plain", "a,b", "say \"hi\"", "two\nlines", ""}),
            "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
  EXPECT_EQ(calc::JsonString("a \"b\" \\ \x01\t"), "\"a \\\"b\\\" \\\\ \\u0001\\u0009\"");
  // The program's characters, in code page 437, as the characters they show.
  EXPECT_EQ(calc::JsonString("B\x81"
                             "cher \x9B\xE3"),
            "\"B\\u00fccher \\u00a2\\u03c0\"");
}

// The data files of the end-to-end tests hold the data sets of the fixtures.
TEST_F(ReportCommand, FixtureDataFilesHoldTheirDataSets) {
  for (const DataSet& set : DataSets()) {
    Load(set);
    ASSERT_EQ(calc::SaveDataRecords("SET.LDG").io_result, 0);
    const std::string name = std::string{set.name} + ".ldg";
    if (std::getenv("VISTREL_UPDATE_FIXTURES") != nullptr) {
      std::filesystem::copy_file(dir_ / "SET.LDG", FixturePath(name),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(Get("SET.LDG"), ReadFixture(name)) << name;
  }
}

}  // namespace
}  // namespace calctest
