// The host's requests to end a run of the calculator: Ctrl-C asks as Quit
// does on any screen; SIGTERM and SIGHUP keep figures that were not saved in
// a recovery file, which the next start offers to load.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "calc/datafile.h"
#include "calc/groups.h"
#include "calc/real48.h"
#include "calc/recovery.h"
#include "calc/startup.h"
#include "platform/dos/data.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;
using calctest::OnScreen;
using ui_test::ScriptedInput;
namespace fs = std::filesystem;

constexpr int kTermStatus = 128 + SIGTERM;

class QuitRequestsTest : public calctest::FileAppTest {
 protected:
  void SetUp() override {
    FileAppTest::SetUp();
    pc::dos::SetStateDirectory((dir_ / "state").string());
  }
  void TearDown() override {
    pc::dos::SetStateDirectory("");
    FileAppTest::TearDown();
  }
  static int Run() {
    try {
      return calc::LedgerlyMain({});
    } catch (const pc::ProgramExit& exit) {
      return exit.code;
    }
  }
  // Past the start-up pages onto the first asset screen, where 123 is typed
  // into the first field when `type` says so.
  static void ToAssets(ScriptedInput& input, bool type) {
    Keys(input, "Space Space a");
    input.Pause(kPressHalts);
    if (type) Keys(input, "123 Enter");
  }
  static void Sees(ScriptedInput& input, std::string_view text, bool& seen) {
    input.Then([text, &seen] { seen = OnScreen(text); });
  }
};

TEST_F(QuitRequestsTest, CtrlCAsksAsQuitDoesOnAnyScreen) {
  ScriptedInput input;
  ToAssets(input, false);
  bool asked = false, back = false;
  input.Then([] { pc::RequestBreak(); });
  Sees(input, "Are you sure you want to quit?", asked);
  Keys(input, "n");
  input.Pause(kPressHalts);
  Sees(input, "Checking", back);
  input.Then([] { pc::RequestBreak(); });
  Keys(input, "y");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(back);
}

TEST_F(QuitRequestsTest, CtrlCWithChangedFiguresOffersToSave) {
  ScriptedInput input;
  ToAssets(input, true);
  bool asked = false;
  input.Then([] { pc::RequestBreak(); });
  Sees(input, "Your data has changed.", asked);
  Keys(input, "n");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Names(), std::vector<std::string>{"state"});
  EXPECT_TRUE(fs::is_empty(dir_ / "state"));
}

// Figures that only memory holds are written beside the data file, or in
// the program's own directory when no data file was named; the path goes
// to standard error.
TEST_F(QuitRequestsTest, TerminationKeepsUnsavedFigures) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    fs::remove_all(dir_ / "state");
    pc::dos::ResetFiles();  // the standard handles, closed by the last run's end
    ScriptedInput input;
    ToAssets(input, true);
    if (named) input.Then([] { calc::App().DataFileName = "BUDGET.LDG"; });
    input.Then([] { pc::RequestQuit(pc::QuitReason::Signal, kTermStatus); });
    EXPECT_EQ(Run(), kTermStatus);
    const fs::path file = named ? dir_ / "BUDGET-SAVE.LDG" : dir_ / "state" / "LEDGERLY-SAVE.LDG";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), calc::kDataFileSize);
    const std::string errors = pc::TakeErrors();
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
  }
}

TEST_F(QuitRequestsTest, TerminationWithNothingUnsavedWritesNothing) {
  ScriptedInput input;
  ToAssets(input, false);
  input.Then([] { pc::RequestQuit(pc::QuitReason::Signal, kTermStatus); });
  EXPECT_EQ(Run(), kTermStatus);
  EXPECT_EQ(Names(), std::vector<std::string>{"state"});
  EXPECT_TRUE(fs::is_empty(dir_ / "state"));
  EXPECT_EQ(pc::TakeErrors(), "");
}

// The next start offers the recovery file once; loaded, its figures count
// as changed.
TEST_F(QuitRequestsTest, NextStartOffersTheRecoveryFile) {
  calc::App().DataFileName = "BUDGET.LDG";
  calc::SetCategoryValue(calc::CashGroup, 1, calc::Real48FromInt(123));
  calc::App().Unsaved = true;
  const std::string path = calc::WriteRecoveryFile();
  ASSERT_EQ(path, (dir_ / "BUDGET-SAVE.LDG").string());
  calc::ResetModules();
  calc::BuildCategoryGroups();
  calc::App().CurrentDir = pc::dos::CurrentDirectoryPath();

  ScriptedInput input;
  Keys(input, "Space Space");
  bool offered = false, changed = false;
  Sees(input, "BUDGET-SAVE.LDG holds figures", offered);
  Keys(input, "y");
  input.Pause(kPressHalts);
  Keys(input, "q");
  input.Pause(kPressHalts);
  Sees(input, "Your data has changed.", changed);
  Keys(input, "n");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(changed);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(123));
  EXPECT_EQ(calc::App().DataFileName, "BUDGET-SAVE.LDG");

  bool again = false;
  ScriptedInput second;
  Keys(second, "Space Space");
  Sees(second, "holds figures", again);
  Keys(second, "q");
  second.Pause(kPressHalts);
  Keys(second, "y");
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(again);
}

// Figures with no data file go to the program's own directory, and the note
// names them there, so a copy of that directory (a replay's) offers its own.
TEST_F(QuitRequestsTest, ACopiedStateDirectoryOffersItsOwnRecoveryFile) {
  calc::SetCategoryValue(calc::CashGroup, 1, calc::Real48FromInt(321));
  calc::App().Unsaved = true;
  ASSERT_EQ(calc::WriteRecoveryFile(), (dir_ / "state" / "LEDGERLY-SAVE.LDG").string());
  fs::rename(dir_ / "state", dir_ / "copy");
  pc::dos::SetStateDirectory((dir_ / "copy").string());
  calc::ResetModules();
  calc::BuildCategoryGroups();

  ScriptedInput input;
  Keys(input, "Space Space");
  bool offered = false;
  Sees(input, "LEDGERLY-SAVE.LDG holds figures", offered);
  Keys(input, "y");
  input.Pause(kPressHalts);
  Keys(input, "q");
  input.Pause(kPressHalts);
  Keys(input, "n");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(offered);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(321));
  EXPECT_EQ(calc::App().CurrentDir, (dir_ / "copy").string() + "/");
}

}  // namespace
