// The mouse layer over the interrupt 33h driver.
#include "engine/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace {

std::vector<std::uint16_t> DriverFunctions() {
  std::vector<std::uint16_t> functions;
  for (const auto& call : pc::Machine().mouse.calls) {
    functions.push_back(call.ax);
  }
  return functions;
}

void Start(bool mouse) {
  pc::Reset(pc::Config{.mouse = mouse});
  ResetMouse();
}

TEST(Mouse, WithoutADriverEverythingIsSilent) {
  Start(false);
  EXPECT_EQ(MouseReset(), 0);
  EXPECT_FALSE(Mouse().MousePresent);
  MouseState state{.x = 1, .y = 2, .buttons = 3};
  MouseRead(state);
  EXPECT_EQ(state.x, 1);
  EXPECT_EQ(state.y, 2);
  EXPECT_EQ(state.buttons, 3);

  // A driver that is there but was never reset is not called either.
  Start(true);
  MouseShow();
  MouseConfine(0, 0, 10, 10);
  MouseRead(state);
  EXPECT_EQ(state.x, 1);
  EXPECT_TRUE(DriverFunctions().empty());
  EXPECT_EQ(Mouse().show_level, 1);  // still counted
}

TEST(Mouse, ResetFindsTheDriver) {
  Start(true);
  EXPECT_EQ(MouseReset(), 2);
  EXPECT_TRUE(Mouse().MousePresent);
  EXPECT_EQ(DriverFunctions(), std::vector<std::uint16_t>{0});
}

TEST(Mouse, ShowAndHideNest) {
  Start(true);
  MouseReset();
  pc::Machine().mouse.calls.clear();
  const auto& driver = pc::Machine().mouse;

  MouseShow();
  EXPECT_TRUE(driver.PointerShown());
  MouseHide();
  EXPECT_FALSE(driver.PointerShown());
  MouseHide();  // level -1: no call
  MouseShow();  // back to 0: no call
  EXPECT_FALSE(driver.PointerShown());
  MouseShow();
  EXPECT_TRUE(driver.PointerShown());
  EXPECT_EQ(DriverFunctions(), (std::vector<std::uint16_t>{1, 2, 1}));

  // An unmatched show lets the pointer survive one hide.
  MouseShow();
  MouseHide();
  EXPECT_TRUE(driver.PointerShown());
  EXPECT_EQ(DriverFunctions().size(), 3u);
}

TEST(Mouse, ConfineAndRead) {
  Start(true);
  MouseReset();
  pc::Machine().mouse.calls.clear();
  MouseConfine(76, 81, 166, 163);
  const std::vector<pc::MouseCall> window{{7, 0, 76, 166}, {8, 0, 81, 163}};
  EXPECT_EQ(pc::Machine().mouse.calls, window);

  pc::SetMousePosition(100, 120);
  pc::SetMouseButtons(2);
  MouseState state;
  MouseRead(state);
  EXPECT_EQ(state.x, 100);
  EXPECT_EQ(state.y, 120);
  EXPECT_EQ(state.buttons, 2);
}

}  // namespace
