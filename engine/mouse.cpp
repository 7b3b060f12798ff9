// Mouse driver calls through interrupt 33h.
#include "engine/mouse.h"

#include "platform/machine.h"

namespace engine {

namespace {

constexpr std::uint8_t kMouseInterrupt = 0x33;
constexpr std::uint16_t kResetDriver = 0x0000;
constexpr std::uint16_t kShowPointer = 0x0001;
constexpr std::uint16_t kHidePointer = 0x0002;
constexpr std::uint16_t kReadPosition = 0x0003;
constexpr std::uint16_t kHorizontalRange = 0x0007;
constexpr std::uint16_t kVerticalRange = 0x0008;
constexpr std::uint16_t kDriverAnswer = 0xFFFF;

MouseState g_mouse;

// Returns the registers as the driver left them, which is how callers get their answers.
pc::Regs CallDriver(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Regs regs;
  regs.ax = function;
  regs.cx = cx;
  regs.dx = dx;
  pc::Interrupt(kMouseInterrupt, regs);
  return regs;
}

}  // namespace

MouseState& Mouse() { return g_mouse; }

void ResetMouse() { g_mouse = {}; }

// Has to succeed before the other calls reach the driver, since they test MousePresent. Returns
// the driver's BX, or 0 when no driver answers.
std::uint16_t MouseReset() {
  const pc::Regs regs = CallDriver(kResetDriver);
  if (regs.ax != kDriverAnswer) {
    return 0;
  }
  g_mouse.MousePresent = true;
  return regs.bx;
}

// Shows and hides nest: only the step from 0 to 1 reaches the driver, so after two shows the first
// hide leaves the pointer visible. The level is counted even without a mouse.
void MouseShow() {
  ++g_mouse.show_level;
  if (g_mouse.MousePresent && g_mouse.show_level == 1) {
    CallDriver(kShowPointer);
  }
}

void MouseHide() {
  --g_mouse.show_level;
  if (g_mouse.MousePresent && g_mouse.show_level == 0) {
    CallDriver(kHidePointer);
  }
}

void MouseConfine(std::uint16_t xmin, std::uint16_t ymin, std::uint16_t xmax, std::uint16_t ymax) {
  if (!g_mouse.MousePresent) {
    return;
  }
  CallDriver(kHorizontalRange, xmin, xmax);
  CallDriver(kVerticalRange, ymin, ymax);
}

// Without a mouse the reading is left untouched, so the caller should fill it beforehand.
void MouseRead(MouseReading& reading) {
  if (!g_mouse.MousePresent) {
    return;
  }
  const pc::Regs regs = CallDriver(kReadPosition);
  reading.x = regs.cx;
  reading.y = regs.dx;
  reading.buttons = regs.bx;
}

}  // namespace engine
