/*
 * Text is printed to a temporary file or through a shell script, and the bytes received are
 * compared with pages built by hand. PrintText first shows a box asking for the printer, then a
 * progress box that is polled between lines, so the first queued key answers the former and later
 * keys reach the latter. Errors open a further box, which conditional input steps wait for. The
 * printer's destination and the injected faults are global and are reset after each test.
 */
#include "textui/print.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/printer.h"
#include "support/temp_dir.h"
#include "texts_fixture.h"
#include "textui/buttons.h"
#include "textui/errortext.h"
#include "textui/frame.h"
#include "textui/msgbox.h"
#include "textui/screen.h"
#include "textui/ui_text.h"
#include "ui_fixture.h"

namespace {

using namespace textui;
using texts_test::ListOf;
using texts_test::Screenful;
using ui_test::Chars;
using ui_test::ScriptedInput;
namespace fs = std::filesystem;

// These are lower-case codes as typed; the boxes answer with the upper-case ones, such as 2E43h
// for Cancel.
constexpr KeyCode kContinueKey = 0x186F;  // "o"
constexpr KeyCode kCancelKey = 0x2E63;    // "c"
constexpr KeyCode kPauseKey = 0x1970;     // "p"

// What the printer receives, built the long way.
std::string Line(std::string_view text) { return std::string(8, ' ') + std::string(text) + "\r\n"; }
// The left margin is sent before the form feed too, and no CR LF follows it.
std::string FormFeed() { return std::string(8, ' ') + "\f"; }
std::string Header(std::string_view title) {
  // The 13 characters of "Ledgerly Help" get 23 blanks before and 24 after, since the odd one goes
  // to the right. A title must fit in 60 columns, because the subtraction is unsigned.
  const std::size_t before = (60 - title.size()) / 2;
  std::string centred = std::string(before, ' ') + std::string(title);
  centred.resize(60, ' ');
  return Line(centred) + Line("");
}

std::vector<std::string> Numbered(int count) { return texts_test::Numbered(count, 1, 0, "line "); }

bool ScreenShows(std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (Chars(row, 1, 80).find(text) != std::string::npos) return true;
  }
  return false;
}

std::uint8_t FaceAttr(int button) {
  const ItemRec& item = Buttons().ButtonTable[static_cast<std::size_t>(button)];
  // The column after the left edge belongs to the face both at rest and when it is pressed one
  // column to the right.
  return GetCellAttr(item.top, item.left + 1);
}

// While paused, Pause is dimmed and Continue is lit; while printing it is the other way round.
bool Paused() { return FaceAttr(ButtonPause) == 0x28 && FaceAttr(ButtonContinue) == 0x20; }

class PrintTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    InitButtons();
    out_ = dir_ / "lpt1.prn";
    // The destination is set before the channel is opened. The placeholder below supplies the name
    // that the progress box shows.
    pc::SetPrinterDestination(out_.string());
    ASSERT_EQ(OpenPrinter(), 0);
    SetPlaceholderFile("Test Report");
    ui_test::Clear();
  }

  void TearDown() override {
    pc::ResetPrinter();
    pc::dos::ClearFaults();
  }

  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Printed() const { return Contents(out_); }

  // Makes a shell script the printer's destination.
  void PrintThroughCommand(const std::string& body) {
    const fs::path script = dir_ / "printer.sh";
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // The leading "|" marks the destination as a command that reads the job, not as a file.
    pc::SetPrinterDestination("|" + script.string());
  }

  // A step that comes back halt after halt until cond holds, then acts.
  void When(ScriptedInput& input, std::function<bool()> cond, std::function<void()> act) {
    // A step queues itself again through a reference to its own list entry. A std::list keeps that
    // reference valid when further waits are added; a vector could move its elements.
    std::function<void()>& step = waits_.emplace_back();
    step = [&input, &step, cond = std::move(cond), act = std::move(act)] {
      if (cond()) {
        act();
      } else {
        input.Then(step);
      }
    };
    input.Then(step);
  }

  // When the printer error box is up: notes whether it tells of a device
  // write fault and answers with the keys.
  void OnPrinterError(ScriptedInput& input, std::vector<KeyCode> keys) {
    When(
        input, [] { return ScreenShows("A printer error has occurred:"); },
        [this, keys] {
          sawWriteFault_ = ScreenShows("Device write fault.");
          for (const KeyCode key : keys) pc::PushKey(key);
        });
  }

  testsupport::TempDir temp_{"print_test"};
  const fs::path dir_ = temp_.Path();
  fs::path out_;
  bool sawWriteFault_ = false;
  std::list<std::function<void()>> waits_;
};

TEST_F(PrintTest, TheChannelIsRaw) {
  const pc::dos::Result info = pc::dos::GetDeviceInfo(Printer().handle);
  ASSERT_TRUE(info.ok());
  // In raw mode DOS hands bytes to the device without acting on control characters among them.
  EXPECT_NE(info.value & pc::dos::kDevRaw, 0u);
}

TEST_F(PrintTest, PagesOf59LinesWithAndWithoutTheTitle) {
  // The title and the blank line under it take two of the 59 lines, leaving 57: 120 lines split
  // into 57, 57 and 6. Without a title they split into 59, 59 and 2.
  const std::vector<std::string> lines = Numbered(120);
  const std::vector<std::uint8_t> list = ListOf(lines);
  const auto range = [&](int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += Line(lines[static_cast<std::size_t>(i - 1)]);
    return text;
  };

  pc::PushKey(kContinueKey);
  PrintText(list, "Ledgerly Help", true);
  const std::string withHeader = Header("Ledgerly Help") + range(1, 57) + FormFeed() +
                                 Header("Ledgerly Help") + range(58, 114) + FormFeed() +
                                 Header("Ledgerly Help") + range(115, 120) + FormFeed();
  EXPECT_EQ(Printed(), withHeader);

  // The old output is removed so that the next comparison sees the second job alone.
  fs::remove(out_);
  pc::PushKey(kContinueKey);
  PrintText(list, "", false);
  EXPECT_EQ(Printed(),
            range(1, 59) + FormFeed() + range(60, 118) + FormFeed() + range(119, 120) + FormFeed());
}

TEST_F(PrintTest, CentredLinesMarkupAndFormFeedLines) {
  const std::string twenty = "Twenty characters!!!";
  ASSERT_EQ(twenty.size(), 20u);
  pc::PushKey(kContinueKey);
  // Text lines are centred in the 72 columns right of the margin, (72 - 20) / 2 = 26, unlike the
  // title's 60. The markup characters are dropped, not printed.
  PrintText(ListOf({"\x03" + twenty, "\f", "~A~ssets \x02total\x02"}), "", false);
  // 8 + 26 blanks before the centred line; the form feed line ends the page
  // without CR LF.
  EXPECT_EQ(Printed(), std::string(34, ' ') + twenty + "\r\n" + FormFeed() + Line("Assets total") +
                           FormFeed());

  fs::remove(out_);
  pc::PushKey(kContinueKey);
  PrintText(ListOf({"a", "\f", "b"}), "T", true);
  EXPECT_EQ(Printed(), Header("T") + Line("a") + FormFeed() + Header("T") + Line("b") + FormFeed());
}

TEST_F(PrintTest, CancelBeforePrintingSendsNothing) {
  const std::string before = Screenful();
  PrintThroughCommand("cat >> '" + (dir_ / "log").string() + "'");
  pc::PushKey(kCancelKey);
  PrintText(ListOf(Numbered(5)), "T", true);
  // The script would create the log as soon as it ran, so its absence shows that the command was
  // not even started.
  EXPECT_FALSE(fs::exists(dir_ / "log"));
  EXPECT_EQ(Screenful(), before);
}

TEST_F(PrintTest, CancelByKeyStopsAtOnceAndClosesTheBox) {
  const std::string before = Screenful();
  pc::PushKey(kContinueKey);
  pc::PushKey(kCancelKey);
  PrintText(ListOf(Numbered(10)), "T", true);
  // The second key is seen at the poll after the first line. A cancelled job gets no closing form
  // feed.
  EXPECT_EQ(Printed(), Header("T") + Line("line 1"));
  EXPECT_EQ(Screenful(), before);
}

TEST_F(PrintTest, PauseByKeyWaitsForContinue) {
  bool sawPause = false;
  {
    ScriptedInput input;
    // The second Continue is pushed only once the buttons show the pause, so the test cannot pass
    // without a real wait.
    When(input, Paused, [&] {
      sawPause = true;
      pc::PushKey(kContinueKey);
    });
    pc::PushKey(kContinueKey);
    pc::PushKey(kPauseKey);
    PrintText(ListOf(Numbered(3)), "T", true);
  }
  EXPECT_TRUE(sawPause);
  EXPECT_EQ(Printed(), Header("T") + Line("line 1") + Line("line 2") + Line("line 3") + FormFeed());
}

TEST_F(PrintTest, ButtonsOfTheProgressBoxWorkByClick) {
  MessageBox(0, 0, MsgPrinting, false, false);
  // PrintPoll is called here without PrintText, so the box, the dimmed button and the line total
  // it relies on are set up by hand.
  DimButton(ButtonContinue);
  Printer().totalLines = 4;
  const auto clickOn = [](int button) {
    const ItemRec& item = Buttons().ButtonTable[static_cast<std::size_t>(button)];
    ui_test::MouseAt(item.top, item.left + 2, LeftButton);
  };

  ScriptedInput input;
  input.Release();
  When(input, Paused, [&] {
    clickOn(ButtonContinue);
    input.Release();
  });
  clickOn(ButtonPause);
  // The call stays inside the pause until the queued step clicks Continue, then returns false to
  // go on. It counts one line and redraws the bar; a true result means Cancel.
  EXPECT_FALSE(PrintPoll());
  EXPECT_EQ(FaceAttr(ButtonPause), 0x20);
  EXPECT_EQ(FaceAttr(ButtonContinue), 0x28);
  EXPECT_EQ(Printer().linesPrinted, 1);
  const Rect bar = MessageBoxes().ProgressRect;
  EXPECT_EQ(GetCellChar(bar.top, bar.left), 0xDB);

  clickOn(ButtonCancel);
  EXPECT_TRUE(PrintPoll());
  pc::SetMouseButtons(0);
}

TEST_F(PrintTest, AFailedWriteIsRetriedOnContinue) {
  pc::dos::InjectFault({pc::dos::Fault::On::Write, EIO, 1, "LPT1"});
  {
    ScriptedInput input;
    OnPrinterError(input, {kContinueKey});
    pc::PushKey(kContinueKey);
    PrintText(ListOf(Numbered(2)), "T", true);
  }
  EXPECT_TRUE(sawWriteFault_);
  // The line whose write failed appears once: the retry sends it again without a gap or a repeat.
  EXPECT_EQ(Printed(), Header("T") + Line("line 1") + Line("line 2") + FormFeed());
}

// The spooler's command fails only when the job is handed over: Continue
// sends the whole job again, Cancel gives up; the progress box goes away.
TEST_F(PrintTest, AFailingPrinterCommandShowsTheErrorBox) {
  const fs::path log = dir_ / "log";
  PrintThroughCommand("cat >> '" + log.string() + "'\nexit 3");
  const std::string before = Screenful();
  {
    ScriptedInput input;
    // Send it again, and give up when that fails too.
    OnPrinterError(input, {kContinueKey, kCancelKey});
    pc::PushKey(kContinueKey);
    PrintText(ListOf(Numbered(2)), "T", true);
  }
  EXPECT_TRUE(sawWriteFault_);
  const std::string job = Header("T") + Line("line 1") + Line("line 2") + FormFeed();
  // The script stores its input before it fails, so the log holds both attempts in full.
  EXPECT_EQ(Contents(log), job + job);
  EXPECT_EQ(Screenful(), before);
}

TEST_F(PrintTest, APrinterCommandThatCannotStartIsCancelled) {
  pc::SetPrinterDestination("|" + (dir_ / "no-such-command").string());
  const std::string before = Screenful();
  {
    ScriptedInput input;
    OnPrinterError(input, {kCancelKey});
    pc::PushKey(kContinueKey);
    PrintText(ListOf(Numbered(3)), "T", true);
  }
  EXPECT_TRUE(sawWriteFault_);
  EXPECT_EQ(Screenful(), before);
  // Giving up also clears the error, so that later file work does not find an old result.
  EXPECT_EQ(ErrorTexts().IoResult, 0);

  ScriptedInput input;
  OnPrinterError(input, {kCancelKey});
  // PrintRaw passes the answer of the error box to its caller, which can tell Cancel from success.
  EXPECT_EQ(PrintRaw("x"), 0x2E43);
}

// A command that takes the job but never ends keeps the progress box up,
// whose Cancel ends the command.
TEST_F(PrintTest, CancelWorksWhileTheCommandRuns) {
  const fs::path pid = dir_ / "pid";
  // The shell writes its own process number, and exec keeps that number for sleep, so the file
  // names the process that has to be ended.
  PrintThroughCommand("echo $$ > '" + pid.string() + "'\nexec sleep 1000");
  const std::string before = Screenful();
  {
    ScriptedInput input;
    When(
        input,
        [&pid] {
          // The shell creates the file before it writes to it, so the size is checked as well;
          // otherwise the test could read an empty number.
          return ScreenShows("Printing Test Report.") && fs::exists(pid) && fs::file_size(pid) > 0;
        },
        [] { pc::PushKey(kCancelKey); });
    pc::PushKey(kContinueKey);
    PrintText(ListOf(Numbered(3)), "T", true);
  }
  EXPECT_EQ(Screenful(), before);
  EXPECT_EQ(ErrorTexts().IoResult, 0);
  // Signal 0 sends nothing and merely tests whether the process exists. The result -1 means it has
  // ended and been waited for.
  EXPECT_EQ(::kill(std::stoi(Contents(pid)), 0), -1);
}

// A job cancelled while its lines went out waits a moment for the command,
// then ends it without asking again.
TEST_F(PrintTest, ACancelledJobDoesNotWaitForeverForItsCommand) {
  const fs::path pid = dir_ / "pid";
  PrintThroughCommand("echo $$ > '" + pid.string() + "'\nexec sleep 1000");
  pc::PushKey(kContinueKey);
  pc::PushKey(kCancelKey);
  PrintText(ListOf(Numbered(5)), "T", true);
  // A command stopped before it got to its first line left no pid.
  if (fs::exists(pid) && fs::file_size(pid) > 0) {
    EXPECT_EQ(::kill(std::stoi(Contents(pid)), 0), -1);
  }
  EXPECT_EQ(ErrorTexts().IoResult, 0);
}

TEST_F(PrintTest, TheErrorBoxSaysWhatTheCommandSaid) {
  // The script reads the whole job before it fails, so the error comes from its exit status and
  // not from a broken pipe.
  PrintThroughCommand("cat > /dev/null\necho 'lp: No default destination' >&2\nexit 1");
  bool said = false;
  ScriptedInput input;
  When(
      input, [] { return ScreenShows("A printer error has occurred:"); },
      [this, &said] {
        sawWriteFault_ = ScreenShows("Device write fault.");
        said = ScreenShows("lp: No default destination");
        pc::PushKey(kCancelKey);
      });
  pc::PushKey(kContinueKey);
  PrintText(ListOf(Numbered(1)), "T", true);
  EXPECT_TRUE(sawWriteFault_);
  EXPECT_TRUE(said);
}

// Without a printer command the job goes to LPT1.PRN, and the user is told.
TEST_F(PrintTest, AJobThatWentToAFileSaysWhere) {
  temp_.Enter();
  const char* saved = ::getenv("PATH");
  // The value is copied because the pointer from getenv may no longer hold it once PATH is
  // changed. PATH then names a directory that was not created, so no print command is found there.
  const std::string old_path = saved != nullptr ? saved : "";
  ::setenv("PATH", (dir_ / "no-bin").c_str(), 1);
  pc::SetPrinterDestination("");
  bool told = false;
  ScriptedInput input;
  When(
      input, [] { return ScreenShows("The printout went to the file"); },
      [this, &told] {
        // The temporary directory may be reached through a symbolic link, so the path is resolved
        // before it is looked for in the box.
        told = ScreenShows((fs::canonical(dir_) / "LPT1.PRN").string());
        pc::PushKey(kContinueKey);
      });
  pc::PushKey(kContinueKey);
  PrintText(ListOf(Numbered(1)), "T", false);
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_TRUE(told);
  EXPECT_EQ(Contents(dir_ / "LPT1.PRN"), Line("line 1") + FormFeed());
}

TEST_F(PrintTest, EveryPrintIsOneJob) {
  const fs::path log = dir_ / "log";
  // The script writes its dashes after its input ends, so one mark stands for one run. A single
  // job for both texts would leave one mark at the end.
  PrintThroughCommand("cat >> '" + log.string() + "'\necho --- >> '" + log.string() + "'");
  for (const char* line : {"first", "second"}) {
    pc::PushKey(kContinueKey);
    PrintText(ListOf({line}), "", false);
  }
  EXPECT_EQ(Contents(log),
            Line("first") + FormFeed() + "---\n" + Line("second") + FormFeed() + "---\n");
}

}  // namespace
