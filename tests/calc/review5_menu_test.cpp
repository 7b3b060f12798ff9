#include <gtest/gtest.h>

#include "app_fixture.h"
#include "calc/main_menu.h"
#include "platform/machine.h"
#include "textui/frame.h"
#include "textui/input.h"
#include "textui/menubar.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;

class SavingFromQuitTest : public calctest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    textui::DrawScreen(textui::Frame().WorkArea);
    textui::InitMenuBar();
  }
};

// The save dialog's name field puts up its own pointer; saving on the way
// out must give the menu its pointer back, as the Save item does.
TEST_F(SavingFromQuitTest, TheMenuPointerComesBack) {
  textui::SetTextPointer(textui::PointerDiamond);
  calc::App().DataChanged = true;
  ui_test::ScriptedInput input;
  Keys(input, "y");
  input.Pause(kPressHalts);
  bool inverse = false;
  input.Then([&inverse] {
    inverse = pc::Machine().mouse.screen_mask == textui::PointerInverse.screenMask;
  });
  Keys(input, "Esc");
  EXPECT_EQ(calc::RunMenuAction(calc::ItemQuit), pc::kKeyEsc);
  EXPECT_TRUE(inverse);
  EXPECT_EQ(pc::Machine().mouse.screen_mask, textui::PointerDiamond.screenMask);
  EXPECT_EQ(pc::Machine().mouse.cursor_mask, textui::PointerDiamond.cursorMask);
}

}  // namespace
