// The mouse layer over the interrupt 33h driver.
#include "engine/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace {

// Checks the mouse layer by the calls it leaves in the simulated driver's log, where ax is the
// interrupt 33h function: 0 resets, 1 shows, 2 hides, 7 and 8 set the ranges. Start renews both
// the machine and the layer's own state. MouseReset has to come next, since the layer calls the
// driver only after a reset has found it.
std::vector<std::uint16_t> DriverFunctions() {
  std::vector<std::uint16_t> functions;
  for (const auto& call : pc::Machine().mouse.calls) {
    functions.push_back(call.ax);
  }
  return functions;
}

void Start(bool mouse) {
  pc::Reset(pc::Config{.mouse = mouse});
  engine::ResetMouse();
}

TEST(Mouse, WithoutADriverEverythingIsSilent) {
  Start(false);
  EXPECT_EQ(engine::MouseReset(), 0);
  EXPECT_FALSE(engine::Mouse().MousePresent);
  // Values other than 0, so that a read that changes nothing can be told from one that clears.
  engine::MouseReading reading{.x = 1, .y = 2, .buttons = 3};
  engine::MouseRead(reading);
  EXPECT_EQ(reading.x, 1);
  EXPECT_EQ(reading.y, 2);
  EXPECT_EQ(reading.buttons, 3);

  // A driver that is there but was never reset is not called either.
  Start(true);
  engine::MouseShow();
  engine::MouseConfine(0, 0, 10, 10);
  engine::MouseRead(reading);
  EXPECT_EQ(reading.x, 1);
  EXPECT_TRUE(DriverFunctions().empty());
  EXPECT_EQ(engine::Mouse().show_level, 1);  // still counted
}

TEST(Mouse, ResetFindsTheDriver) {
  Start(true);
  EXPECT_EQ(engine::MouseReset(), 2);
  EXPECT_TRUE(engine::Mouse().MousePresent);
  EXPECT_EQ(DriverFunctions(), std::vector<std::uint16_t>{0});
}

TEST(Mouse, ShowAndHideNest) {
  Start(true);
  engine::MouseReset();
  // Drops the reset from the log, so the lists below hold only show and hide calls.
  pc::Machine().mouse.calls.clear();
  const auto& driver = pc::Machine().mouse;

  engine::MouseShow();
  EXPECT_TRUE(driver.PointerShown());
  engine::MouseHide();
  EXPECT_FALSE(driver.PointerShown());
  engine::MouseHide();  // level -1: no call
  engine::MouseShow();  // back to 0: no call
  EXPECT_FALSE(driver.PointerShown());
  engine::MouseShow();
  EXPECT_TRUE(driver.PointerShown());
  // The level went 1, 0, -1, 0, 1. Only the steps between 0 and 1 reach the driver, so five calls
  // became three.
  EXPECT_EQ(DriverFunctions(), (std::vector<std::uint16_t>{1, 2, 1}));

  // An unmatched show lets the pointer survive one hide.
  engine::MouseShow();
  engine::MouseHide();
  EXPECT_TRUE(driver.PointerShown());
  EXPECT_EQ(DriverFunctions().size(), 3u);
}

TEST(Mouse, ConfineAndRead) {
  Start(true);
  engine::MouseReset();
  pc::Machine().mouse.calls.clear();
  engine::MouseConfine(76, 81, 166, 163);
  // The corners arrive as left, top, right, bottom, but the driver takes a horizontal pair, 76 and
  // 166, and then a vertical one.
  const std::vector<pc::MouseCall> window{{7, 0, 76, 166}, {8, 0, 81, 163}};
  EXPECT_EQ(pc::Machine().mouse.calls, window);

  pc::SetMousePosition(100, 120);
  // The buttons are a bit mask; 2 is the right one.
  pc::SetMouseButtons(2);
  engine::MouseReading reading;
  engine::MouseRead(reading);
  EXPECT_EQ(reading.x, 100);
  EXPECT_EQ(reading.y, 120);
  EXPECT_EQ(reading.buttons, 2);
}

}  // namespace
