// pccheck: a small program on the stand-in PC, written as an application
// would be, to check the screen modes, the keyboard and the mouse.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/vectors.h"
#include "tools/pccheck/pictures.h"
#include "tools/pccheck/sound.h"

namespace {

constexpr std::uint16_t kMousePresent = 0xFFFF;

struct MouseState {
  std::uint16_t x = 0, y = 0, buttons = 0;
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

// any_key is separate from last_key so that the status line can say none until the first key
// arrives.
struct CheckState {
  std::uint8_t mode = pccheck::kTextMode;
  bool mouse = false;
  bool any_key = false;
  std::uint16_t last_key = 0;
  MouseState last_mouse;
};

// Peeks with keyboard BIOS function 01h, which sets the zero flag when no key waits, then takes
// the key out with function 00h. Function 00h alone would wait on an empty buffer and stop the
// mouse from being polled. key is left unchanged when the result is false.
bool ReadKey(std::uint16_t& key) {
  pc::Regs regs;
  regs.set_ah(0x01);
  pc::Interrupt(pc::kKeyboardVector, regs);
  if (regs.zf()) return false;
  regs = {};
  regs.set_ah(0x00);
  pc::Interrupt(pc::kKeyboardVector, regs);
  key = regs.ax;
  return true;
}

MouseState ReadMouse() {
  pc::Regs regs;
  regs.ax = 0x0003;
  pc::Interrupt(pc::kMouseVector, regs);
  return {regs.cx, regs.dx, regs.bx};
}

void ShowStatus(const CheckState& s) {
  char key[16] = "none";
  // The whole word is shown, scan code above character: the letter a gives 1E61.
  if (s.any_key) std::snprintf(key, sizeof key, "%04X", s.last_key);
  char mouse[64] = "no mouse";
  if (s.mouse) {
    std::snprintf(mouse, sizeof mouse, "%u,%u buttons %u", s.last_mouse.x, s.last_mouse.y,
                  s.last_mouse.buttons);
  }
  pccheck::DrawStatusLine(std::string("Key ") + key + "   Mouse " + mouse);
}

// The mode is set before drawing, since each picture is laid out for its own mode. The status line
// is left to text mode, as its cells would land among the pixels of the CGA picture.
void ShowMode(CheckState& s, std::uint8_t mode) {
  s.mode = mode;
  pccheck::SetMode(mode);
  switch (mode) {
    case pccheck::kCgaMode:
      pccheck::DrawCgaPicture();
      break;
    case pccheck::kEgaMode:
      pccheck::DrawEgaPicture();
      break;
    default:
      pccheck::DrawTextPattern();
      ShowStatus(s);
      break;
  }
}

int PcCheck(const std::vector<std::string>&) {
  CheckState s;
  pc::Regs regs;
  regs.ax = 0x0000;
  pc::Interrupt(pc::kMouseVector, regs);
  s.mouse = regs.ax == kMousePresent;
  // Reading the mouse here keeps its resting position from counting as a change on the first pass.
  if (s.mouse) s.last_mouse = ReadMouse();
  ShowMode(s, pccheck::kTextMode);
  for (;;) {
    bool changed = false;
    std::uint16_t key = 0;
    if (ReadKey(key)) {
      if (key == pc::kKeyEsc) break;
      s.any_key = true;
      s.last_key = key;
      changed = true;
      switch (pc::KeyChar(key)) {
        case '1':
          ShowMode(s, pccheck::kTextMode);
          break;
        case '2':
          ShowMode(s, pccheck::kCgaMode);
          break;
        case '3':
          ShowMode(s, pccheck::kEgaMode);
          break;
        case 's':
        case 'S':
          pccheck::PlaySpeakerTone();
          break;
        case 'f':
        case 'F':
          pccheck::PlayFmNote();
          break;
        default:
          break;
      }
    }
    if (s.mouse) {
      const MouseState now = ReadMouse();
      if (now != s.last_mouse) {
        s.last_mouse = now;
        changed = true;
      }
    }
    if (changed) {
      // In the graphics modes the key and mouse are still recorded, and ShowMode shows the latest
      // ones on return to text.
      if (s.mode == pccheck::kTextMode) ShowStatus(s);
    } else {
      // Reached only when neither key nor mouse brought anything new, so queued keys are taken
      // before the program waits.
      pc::Halt();
    }
  }
  pccheck::SetMode(pccheck::kTextMode);
  return 0;
}

const pc::ProgramInfo kInfo{
    .name = "pccheck",
    .version_line = "pccheck 1.0",
    .description = "pccheck - try the stand-in PC's screen modes, keys, mouse and sound",
    .default_front_end = pc::FrontEndKind::Window,
    .data_directory = "",
    .installed_data = "",
    .prints = false,
    .printer_environment = "",
    .value_options = {},
};

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram(argc, argv, kInfo, PcCheck); }
