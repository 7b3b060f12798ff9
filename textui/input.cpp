/*
 * Reads keys from the BIOS and the mouse from its driver through software interrupts, and keeps
 * the outcome in one shared InputState. InitMouse has to run first, because the mouse calls are
 * skipped until MouseAvailable is set. WaitInput polls both devices and halts between rounds;
 * screens then read the key, buttons and position from the state. The timed waits share StartTick,
 * so WaitRepeatDelay and WaitPressRelease restart a timer the caller has running.
 */
#include "textui/input.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/vectors.h"

namespace textui {
namespace {

constexpr std::uint8_t kIretOpcode = 0xCF;
constexpr std::uint8_t kShiftCtrlAlt = pc::kShiftFlagCtrl | pc::kShiftFlagAlt;
constexpr std::int32_t kRepeatTicks = 3;
constexpr int kMouseCellPixels = 8;

constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kSpeakerGates = 0x03;
constexpr std::uint16_t kTimerControl = 0x43;
constexpr std::uint16_t kTimerChannel2 = 0x42;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;
// Tone divisors come from 1,193,180 Hz, not pc::kTimerClockHz: each tone keeps its divisor.
constexpr std::int32_t kSpeakerClockHz = 1193180;
constexpr int kLowestTone = 19;  // lower tones do not fit a 16-bit divisor
constexpr int kBeepHz = 1100;
constexpr int kBeepMs = 10;

InputState g_input;

pc::Regs MouseCall(std::uint16_t function) {
  pc::Regs regs;
  regs.ax = function;
  pc::Interrupt(pc::kMouseVector, regs);
  return regs;
}

std::uint16_t KeyboardCall(std::uint8_t function, pc::Regs& regs) {
  regs.set_ah(function);
  pc::Interrupt(pc::kKeyboardVector, regs);
  return regs.ax;
}

std::uint16_t HeldButtons() {
  // Starts at 0 because ReadMouse leaves its arguments alone without a mouse; the release loops
  // then see no button held instead of hanging.
  std::uint16_t buttons = 0;
  std::int16_t col = 0;
  std::int16_t row = 0;
  ReadMouse(buttons, col, row);
  return buttons;
}

}  // namespace

InputState& Input() { return g_input; }
void ResetInput() { g_input = {}; }

void InitMouse() {
  const pc::FarPtr vector = pc::GetVector(pc::kMouseVector);
  // A null vector, or one pointing at a bare IRET, means there is no driver. The null test comes
  // first so that address 0:0 is not examined.
  const bool available = !vector.IsNull() && pc::Peek(vector.seg, vector.off) != kIretOpcode;
  g_input = {};
  g_input.MouseAvailable = available;
}

KeyCode PollKey() {
  pc::Regs regs;
  // Function 01h looks without removing the key and sets the zero flag when there is none. It has
  // to come first, since function 00h would wait for a key; that call also takes the key out of
  // the buffer.
  KeyboardCall(0x01, regs);
  if (regs.zf()) {
    return 0;
  }
  regs = {};
  KeyCode key = KeyboardCall(0x00, regs);
  regs = {};
  KeyboardCall(0x02, regs);
  if ((regs.al() & kShiftCtrlAlt) == kShiftCtrlAlt) {
    key |= pc::kKeyCtrlAltBit;
  }
  return key;
}

void ReadMouse(std::uint16_t& buttons, std::int16_t& col, std::int16_t& row) {
  if (!g_input.MouseAvailable) {
    return;
  }
  const pc::Regs regs = MouseCall(0x03);
  buttons = regs.bx;
  // Pixels count from 0: 0 to 7 is column 1, and 632 to 639 is column 80.
  col = static_cast<std::int16_t>(regs.cx / kMouseCellPixels + 1);
  row = static_cast<std::int16_t>(regs.dx / kMouseCellPixels + 1);
}

void ShowMouse() {
  // The driver counts hide calls against show calls, so MouseShown keeps them paired; after two
  // hides one show would not bring the pointer back.
  if (g_input.MouseAvailable && !g_input.MouseShown) {
    MouseCall(0x01);
    g_input.MouseShown = true;
  }
}

void HideMouse() {
  if (g_input.MouseAvailable && g_input.MouseShown) {
    MouseCall(0x02);
    g_input.MouseShown = false;
  }
}

void SetTextPointer(const PointerShape& shape) {
  if (!g_input.MouseAvailable) {
    return;
  }
  pc::Regs regs;
  regs.ax = 0x0A;
  regs.bx = shape.type;
  regs.cx = shape.screenMask;
  regs.dx = shape.cursorMask;
  pc::Interrupt(pc::kMouseVector, regs);
}

void WaitInput(bool showPointer, bool waitRelease) {
  if (showPointer) {
    ShowMouse();
  }
  if (g_input.ReturnedHeld) {
    pc::Halt();
  }
  // ReadMouse does not write here without a mouse, so an old value would end the wait at once.
  g_input.MouseButtons = 0;
  for (;;) {
    g_input.LastKey = PollKey();
    ReadMouse(g_input.MouseButtons, g_input.MouseCol, g_input.MouseRow);
    if (g_input.MouseButtons != 0 || g_input.LastKey != 0) {
      break;
    }
    pc::Halt();
  }
  if (waitRelease) {
    // The release is watched through local variables, so MouseButtons and the position still
    // describe the press.
    WaitMouseRelease();
  }
  g_input.ReturnedHeld = !waitRelease && g_input.MouseButtons != 0;
  if (showPointer) {
    HideMouse();
  }
}

void WaitMouseRelease() {
  while (HeldButtons() != 0) {
    pc::Halt();
  }
}

bool MouseInRect(int row1, int col1, int row2, int col2) {
  return row1 <= g_input.MouseRow && g_input.MouseRow <= row2 && col1 <= g_input.MouseCol &&
         g_input.MouseCol <= col2;
}

std::uint32_t TicksNow() {
  // Keeps the timer interrupt from changing the count in the middle of the read.
  const pc::InterruptsOff off;
  return pc::PeekD(pc::kBiosDataSeg, pc::kBdaTickCount);
}

void StartTimer() { g_input.StartTick = TicksNow(); }

std::int32_t ElapsedTicks() {
  std::int32_t elapsed = static_cast<std::int32_t>(TicksNow() - g_input.StartTick);
  // Started five ticks before midnight and read at count 3, the difference is 8 minus a day;
  // adding the day gives 8.
  if (elapsed < 0) {
    elapsed += static_cast<std::int32_t>(pc::kTicksPerDay);  // the count passed midnight
  }
  return elapsed;
}

void WaitRepeatDelay() {
  StartTimer();
  while (HeldButtons() != 0 && ElapsedTicks() <= kRepeatTicks) {
    pc::Halt();
  }
}

void WaitPressRelease() {
  StartTimer();
  // Needs both the release and a fourth tick, whereas WaitRepeatDelay stops at whichever comes
  // first.
  while (HeldButtons() != 0 || ElapsedTicks() <= kRepeatTicks) {
    pc::Halt();
  }
}

// The stand-in PC measures time directly, so no delay loop is calibrated:
// Delay reckons in timer clock periods.
void Delay(int ms) {
  if (ms > 0) {
    pc::BusyWait(pc::MillisecondsToTicks(ms));
  }
}

void SoundOn(int hz) {
  // 1193180 / 19 is 62798, but 18 would give 66287, above 65535. The test also keeps 0 out of the
  // division.
  if (hz < kLowestTone) {
    return;
  }
  const std::uint8_t gates = pc::In(kSpeakerPort);
  if ((gates & kSpeakerGates) == 0) {
    pc::Out(kSpeakerPort, static_cast<std::uint8_t>(gates | kSpeakerGates));
    pc::Out(kTimerControl, kChannel2SquareWave);
  }
  const auto divisor = static_cast<std::uint16_t>(kSpeakerClockHz / hz);
  // The low byte goes first: 1100 Hz gives divisor 1084, or 0x043C, sent as 0x3C and then 0x04.
  pc::Out(kTimerChannel2, static_cast<std::uint8_t>(divisor & 0xFF));
  pc::Out(kTimerChannel2, static_cast<std::uint8_t>(divisor >> 8));
}

void SoundOff() {
  pc::Out(kSpeakerPort, static_cast<std::uint8_t>(pc::In(kSpeakerPort) & ~kSpeakerGates));
}

void Beep() {
  SoundOn(kBeepHz);
  Delay(kBeepMs);
  SoundOff();
}

int KeyIndex(KeyCode key, std::span<const KeyCode> table) {
  const auto found = std::find(table.begin(), table.end(), key);
  return found == table.end() ? 0 : static_cast<int>(found - table.begin()) + 1;
}

}  // namespace textui
