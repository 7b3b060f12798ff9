/*
 * Drives the calculator's report writing and its analysis viewer with scripted keys, then checks
 * the screen, the files and the return values. A test queues its keys, pauses and probes in a
 * ScriptedInput before it calls the function that uses them up, so a flag set by a probe means
 * something only after that call. The report from the command line serves as the expected text.
 */
#include "calc/analysis_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app_fixture.h"
#include "calc/datafile.h"
#include "calc/report_command.h"
#include "platform/host/printer.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;
using calctest::OnScreen;
using ui_test::Chars;
using ui_test::ScriptedInput;

const std::string kFixture = std::string{VISTREL_SOURCE_DIR} + "/tests/calc/fixtures/household.ldg";

class AnalysisScreenTest : public calctest::FileAppTest {
 protected:
  void SetUp() override {
    FileAppTest::SetUp();
    // A failure here is fatal, so the test body does not run without its figures.
    ASSERT_EQ(calc::LoadDataRecords(kFixture).io_result, 0);
    calc::App().AboutTitle = textui::AboutTitle();
    textui::InitMenuBar();
  }
  void TearDown() override {
    // Runs after a failed test too, so a printer destination set by one test does not carry over
    // to the next.
    pc::ResetPrinter();
    FileAppTest::TearDown();
  }
  // The report the command line writes for the same figures.
  std::string CommandReport() {
    EXPECT_EQ(calc::RunReportCommand(kFixture, "CMD.RPT"), 0);
    const std::string report = Get("CMD.RPT");
    // Removed once read, so that it does not stay among the files the test itself makes.
    std::filesystem::remove(dir_ / "CMD.RPT");
    return report;
  }
  static std::string StatusLine() { return Chars(20, 23, 50); }
};

TEST_F(AnalysisScreenTest, ReportFileIsTheCommandLinesReport) {
  ScriptedInput input;
  Keys(input, "Alt-S");
  calc::WriteReportFile();
  EXPECT_NE(StatusLine().find("LEDGERLY.RPT saved. Choose a menu option."), std::string::npos);
  EXPECT_EQ(Get("LEDGERLY.RPT"), CommandReport());
}

TEST_F(AnalysisScreenTest, OverwriteRefusedLeavesTheOldReport) {
  Put("LEDGERLY.RPT", "an old report");
  ScriptedInput input;
  Keys(input, "Alt-S");
  input.Pause(kPressHalts);
  bool asked = false;
  // The probe looks while the question is open; once WriteReportFile has returned it would be too
  // late.
  input.Then([&asked] { asked = OnScreen("The file LEDGERLY.RPT exists in"); });
  Keys(input, "n");
  calc::WriteReportFile();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Get("LEDGERLY.RPT"), "an old report");
  EXPECT_EQ(StatusLine().find("saved"), std::string::npos);
}

TEST_F(AnalysisScreenTest, FullDiskShowsTheBoxUntilCancelled) {
  // Opening /dev/full works, but writing to it fails for lack of space. The link gives it a
  // report's name in the test directory, and as that name then exists, the overwrite question has
  // to be answered with y first.
  ASSERT_EQ(::symlink("/dev/full", (dir_ / "FULL.RPT").c_str()), 0);
  calc::App().ReportFileName = "FULL.RPT";
  ScriptedInput input;
  Keys(input, "Alt-S");
  input.Pause(kPressHalts);
  Keys(input, "y");
  input.Pause(kPressHalts);
  bool full = false;
  input.Then([&full] { full = OnScreen("Disk full."); });
  // This tries again; the device is still full, so the box must come back. The c below gives up.
  Keys(input, "o");
  input.Pause(kPressHalts);
  bool again = false;
  input.Then([&again] { again = OnScreen("Disk full."); });
  Keys(input, "c");
  calc::WriteReportFile();
  EXPECT_TRUE(full);
  EXPECT_TRUE(again);
  EXPECT_NE(StatusLine().find("FULL.RPT not saved. Choose a menu option"), std::string::npos);
  // This message ends without the full stop that the one for a saved report has.
  EXPECT_EQ(StatusLine().find("option."), std::string::npos);
}

TEST_F(AnalysisScreenTest, ViewerEndsWithItsKey) {
  ScriptedInput input;
  Keys(input, "Esc");
  EXPECT_EQ(calc::ShowAnalysis(), pc::kKeyEsc);
  Keys(input, "l");
  EXPECT_EQ(calc::ShowAnalysis(), 0);
}

// F5 asks where to print; every answer reopens the viewer where it was.
TEST_F(AnalysisScreenTest, PrintAnswersReopenTheViewerInPlace) {
  pc::SetPrinterDestination((dir_ / "printed.txt").string());
  const std::string report = CommandReport();
  ScriptedInput input;
  std::string before, afterCancel, afterDisk;
  // Makes a probe that copies one piece of the screen into the given string when the script
  // reaches it. It holds a reference, so the strings must live until ShowAnalysis returns.
  const auto line = [](std::string& into) { return [&into] { into = Chars(4, 19, 52); }; };
  // Moves the viewer away from its start, so that reopening at the top would show a different
  // line.
  Keys(input, "PgDn Down");
  input.Then(line(before));
  Keys(input, "F5");
  bool asked = false;
  input.Then([&asked] { asked = OnScreen("Where do you want to print the report?"); });
  Keys(input, "c");
  input.Pause(kPressHalts);
  input.Then(line(afterCancel));
  Keys(input, "F5");
  input.Pause(kPressHalts);
  Keys(input, "d");
  input.Pause(kPressHalts);
  Keys(input, "Alt-S");
  input.Pause(kPressHalts);
  input.Then(line(afterDisk));
  Keys(input, "F5");
  input.Pause(kPressHalts);
  Keys(input, "p");
  input.Pause(kPressHalts);
  bool ready = false;
  input.Then([&ready] { ready = OnScreen("Get printer ready."); });
  Keys(input, "o");
  input.Pause(100);
  Keys(input, "Esc");
  EXPECT_EQ(calc::ShowAnalysis(), pc::kKeyEsc);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(ready);
  // Two empty strings would be equal as well, so the comparisons below need this.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(afterCancel, before);
  EXPECT_EQ(afterDisk, before);
  EXPECT_EQ(Get("LEDGERLY.RPT"), report);
  // The job is ended before its file is read, so that the whole printout is there.
  pc::EndPrintJob();
  const std::string printed = Get("printed.txt");
  for (const char* header : {"Page 1", "Page 2", "Page 3", "Page 4"}) {
    EXPECT_NE(printed.find(header), std::string::npos) << header;
  }
  EXPECT_NE(printed.find("Residence"), std::string::npos);
}

}  // namespace
