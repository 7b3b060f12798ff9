#include "calc/report_command.h"

#include <filesystem>
#include <string>

#include "calc/datafile.h"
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
}

TEST_F(ReportCommand, MissingOrShortDataFilesWriteNothing) {
  EXPECT_EQ(calc::RunReportCommand("NOPE.LDG", "OUT.RPT"), 1);
  EXPECT_EQ(pc::TakeConsole(), "NOPE.LDG does not exist.\n");
  Put("SHORT.LDG", std::string(9, '\0'));
  EXPECT_EQ(calc::RunReportCommand("SHORT.LDG", "OUT.RPT"), 1);
  EXPECT_EQ(pc::TakeConsole(),
            "SHORT.LDG is too short for a data file: it holds 9 of its 252 bytes.\n");
  EXPECT_EQ(calc::RunReportCommand("SHORT.LDG", std::nullopt), 1);
  EXPECT_EQ(pc::TakeConsole(),
            "SHORT.LDG is too short for a data file: it holds 9 of its 252 bytes.\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.RPT"));
}

TEST_F(ReportCommand, ReportThatCannotBeWritten) {
  SaveHousehold();
  EXPECT_EQ(calc::RunReportCommand("FILE.LDG", "nodir/OUT.RPT"), 1);
  EXPECT_EQ(pc::TakeConsole(), "nodir/OUT.RPT cannot be written (I/O error 3).\n");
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
