// The mouse driver (interrupt 33h) and the host's side of it.
#include <algorithm>
#include <utility>

#include "platform/machine.h"
#include "platform/machine/internal.h"
#include "platform/mouse.h"

namespace pc {
namespace {

constexpr std::uint16_t kDriverPresent = 0xFFFF;
constexpr std::uint16_t kButtonCount = 2;

// std::clamp needs min <= max, which SetRange keeps by ordering the limits.
void Clamp(MouseDriver& mouse) {
  mouse.x = std::clamp(mouse.x, mouse.min_x, mouse.max_x);
  mouse.y = std::clamp(mouse.y, mouse.min_y, mouse.max_y);
}

// Limits may come in either order: 166 and 76 become 76 to 166. They are compared as signed
// values, so FFFFh counts as -1.
void SetRange(std::int16_t& low, std::int16_t& high, std::uint16_t a, std::uint16_t b) {
  low = static_cast<std::int16_t>(a);
  high = static_cast<std::int16_t>(b);
  if (low > high) {
    std::swap(low, high);
  }
}

}  // namespace

void MouseService(Regs& regs) {
  MouseDriver& mouse = Machine().mouse;
  // The registers stay as they were, so a caller that reset with AX = 0 still finds 0 there and
  // knows that no driver answers.
  if (!mouse.installed) {
    return;
  }
  // Dropping the older half when the log is full bounds its size without moving the entries on
  // each call.
  if (mouse.calls.size() >= MouseDriver::kCallsKept) {
    mouse.calls.erase(mouse.calls.begin(), mouse.calls.begin() + MouseDriver::kCallsKept / 2);
  }
  mouse.calls.push_back({regs.ax, regs.bx, regs.cx, regs.dx});
  switch (regs.ax) {
    case 0x0000: {
      // The held buttons, the read count and the call log outlive a reset; the other fields,
      // position and limits among them, return to their defaults.
      const auto buttons = mouse.buttons;
      const auto button_reads = mouse.button_reads;
      auto calls = std::move(mouse.calls);
      mouse = MouseDriver{};
      mouse.buttons = buttons;
      mouse.button_reads = button_reads;
      mouse.calls = std::move(calls);
      regs.ax = kDriverPresent;
      regs.bx = kButtonCount;
      break;
    }
    case 0x0001:
      // Hides nest: two hides from level 0 give -2 and need two shows. A show at 0 is not counted,
      // so it cannot cancel a later hide.
      if (mouse.show_level < 0) {
        ++mouse.show_level;
      }
      break;
    case 0x0002:
      --mouse.show_level;
      break;
    case 0x0003:
      ++mouse.button_reads;
      regs.bx = mouse.buttons;
      regs.cx = static_cast<std::uint16_t>(mouse.x);
      regs.dx = static_cast<std::uint16_t>(mouse.y);
      break;
    case 0x0004:
      mouse.x = static_cast<std::int16_t>(regs.cx);
      mouse.y = static_cast<std::int16_t>(regs.dx);
      Clamp(mouse);
      break;
    case 0x0007:
      SetRange(mouse.min_x, mouse.max_x, regs.cx, regs.dx);
      // A new range pulls the pointer in at once: x = 10 becomes 76 for the range 76 to 166.
      Clamp(mouse);
      break;
    case 0x0008:
      SetRange(mouse.min_y, mouse.max_y, regs.cx, regs.dx);
      Clamp(mouse);
      break;
    case 0x000A:
      mouse.pointer_type = regs.bx;
      mouse.screen_mask = regs.cx;
      mouse.cursor_mask = regs.dx;
      break;
    default:
      break;
  }
}

void SetMousePosition(int x, int y) {
  MouseDriver& mouse = Machine().mouse;
  // Clamped as int before narrowing, so a host value such as 70000 ends at the limit instead of
  // wrapping to 4464.
  const auto to_x = static_cast<std::int16_t>(std::clamp<int>(x, mouse.min_x, mouse.max_x));
  const auto to_y = static_cast<std::int16_t>(std::clamp<int>(y, mouse.min_y, mouse.max_y));
  // Compared after clamping, so moves beyond the limit with the pointer already there are not
  // handed over.
  if ((to_x != mouse.x || to_y != mouse.y) &&
      HandOver({.kind = HostInput::Kind::Mouse, .a = to_x, .b = to_y})) {
    mouse.x = to_x;
    mouse.y = to_y;
  }
}

void SetMouseButtons(std::uint16_t buttons) {
  MouseDriver& mouse = Machine().mouse;
  // Only a change is handed over, and the driver keeps the old buttons if HandOver returns false.
  if (buttons != mouse.buttons && HandOver({.kind = HostInput::Kind::Buttons, .a = buttons})) {
    mouse.buttons = buttons;
  }
}

}  // namespace pc
