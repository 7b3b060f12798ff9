// Whole runs of the calculator: start-up, the start-up pages, the menu and
// the two ways out, to a host shell or to a cleared screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "calc/startup.h"
#include "platform/machine.h"
#include "shell/host_shell.h"
#include "shell/modules.h"
#include "textui/input.h"
#include "textui/screen.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;
using ui_test::Chars;
using ui_test::ScriptedInput;

// The handler hands out these two addresses. They lie 0x100 bytes apart, so the eight signature
// bytes cannot run into the settings block.
constexpr pc::FarPtr kSignatureAt{0x7000, 0x0100};
constexpr pc::FarPtr kBlockAt{0x7000, 0x0200};

// Runs the whole program against scripted keys and reads the outcome from the emulated screen and
// memory. Keys and callbacks must be queued before LedgerlyMain is called, since the call returns
// once the program has ended.
class ProgramTest : public calctest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::ResetModules();
  }
  // A host shell on interrupt 60h whose settings block has these flags.
  static void InstallShell(std::uint8_t flags) {
    const std::string_view signature = "DravLund";
    for (std::size_t i = 0; i < signature.size(); ++i) {
      pc::Poke(kSignatureAt.seg, static_cast<std::uint16_t>(kSignatureAt.off + i),
               static_cast<std::uint8_t>(signature[i]));
    }
    pc::Poke(kBlockAt.seg, kBlockAt.off + shell::kBlockFlags, flags);
    // The handler answers in ES:BX: the signature's address when AH is 2, the settings block's for
    // other values of AH.
    pc::SetVector(0x60, pc::InstallHandler([](pc::Regs& regs) {
                    const pc::FarPtr answer = regs.ah() == 2 ? kSignatureAt : kBlockAt;
                    regs.es = answer.seg;
                    regs.bx = answer.off;
                  }));
  }
  static std::uint8_t BlockByte(std::uint16_t i) {
    return pc::Peek(kBlockAt.seg, static_cast<std::uint16_t>(kBlockAt.off + i));
  }
  // Pages through the start-up pages and quits from the menu.
  static void StartAndQuit(ScriptedInput& input, std::string& menu) {
    Keys(input, "Space Space");
    // Queued between the Spaces and the q, so it reads the screen while the menu is up. It takes 6
    // characters of row 4 and 26 of row 17; menu is held by reference and must outlive the run.
    input.Then([&menu] { menu = Chars(4, 5, 6) + "|" + Chars(17, 35, 26); });
    Keys(input, "q");
    input.Pause(kPressHalts);
    Keys(input, "y");
  }
};

TEST_F(ProgramTest, RunEndsOnAClearedScreen) {
  ScriptedInput input;
  std::string pages;
  // Queued ahead of the first Space, so it captures the opening page before a key dismisses it.
  input.Then([&pages] {
    for (int row = 4; row <= 22; ++row) pages += Chars(row, 17, 48) + "\n";
  });
  std::string menu;
  StartAndQuit(input, menu);
  EXPECT_EQ(calc::LedgerlyMain({}), 0);
  EXPECT_NE(pages.find("PRESS SPACE OR RIGHT MOUSE BUTTON"), std::string::npos) << pages;
  EXPECT_EQ(menu, "Assets|Chart your personal wealth");
  // The cleared screen is checked cell by cell for a blank in attribute 0x07, grey on black;
  // ASSERT stops at the first wrong cell instead of reporting up to 2000.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(textui::GetCellChar(row, col), ' ') << row << "," << col;
      ASSERT_EQ(textui::GetCellAttr(row, col), 0x07) << row << "," << col;
    }
  }
  // The BIOS keeps the column in the low byte and the row in the high byte, so 0 is the top left
  // corner.
  EXPECT_EQ(pc::PeekW(pc::kBiosDataSeg, pc::kBdaCursorPos), 0);
  EXPECT_TRUE(textui::Input().MouseAvailable);
  EXPECT_EQ(calc::App().ReportFileName, "LEDGERLY.RPT");
  EXPECT_EQ(calc::App().CurrentDir.back(), '/');
}

TEST_F(ProgramTest, RunReturnsToTheHostShell) {
  InstallShell(shell::kFlagMouseOff);
  ScriptedInput input;
  std::string menu;
  StartAndQuit(input, menu);
  EXPECT_EQ(calc::LedgerlyMain({}), 0);
  EXPECT_EQ(menu, "Assets|Chart your personal wealth");
  bool returning = false;
  bool wait = false;
  // The messages may stand on any row; the || keeps a hit from being undone by later rows.
  for (int row = 1; row <= 25; ++row) {
    returning = returning || Chars(row, 1, 80).find("Returning to menu.") != std::string::npos;
    wait = wait || Chars(row, 1, 80).find("Please wait.") != std::string::npos;
  }
  EXPECT_TRUE(returning);
  EXPECT_TRUE(wait);
  // The run must add its own flag to the block and keep the one the shell had set.
  EXPECT_EQ(BlockByte(shell::kBlockFlags), shell::kFlagMouseOff | shell::kFlagPrepared);
  EXPECT_EQ(BlockByte(shell::kBlockCardType), 0xA0);
  EXPECT_EQ(BlockByte(shell::kBlockCalcByte4), 4);
  // No /nomouse was passed here, so it is the shell's flag that turned the mouse off.
  EXPECT_FALSE(textui::Input().MouseAvailable);
}

TEST_F(ProgramTest, NoMouseSwitch) {
  ScriptedInput input;
  std::string menu;
  StartAndQuit(input, menu);
  EXPECT_EQ(calc::LedgerlyMain({"/nomouse"}), 0);
  EXPECT_FALSE(textui::Input().MouseAvailable);
  // An empty console shows that this switch, unlike /? and /VER, does not print and stop.
  EXPECT_EQ(pc::TakeConsole(), "");
}

// A parameter that only starts like a switch that prints runs the program.
TEST_F(ProgramTest, HelpLookalikeStartsTheProgram) {
  ScriptedInput input;
  std::string menu;
  StartAndQuit(input, menu);
  EXPECT_EQ(calc::LedgerlyMain({"/HELP"}), 0);
  EXPECT_EQ(menu, "Assets|Chart your personal wealth");
  EXPECT_EQ(pc::TakeConsole(), "");
}

}  // namespace
