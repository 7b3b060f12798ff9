/*
 * Wraps the BIOS keyboard interrupt as a test for a waiting key and a blocking read, and builds
 * the flush and the key-or-click wait on them. The wait shares the mouse record and MouseArmed
 * with the main loop.
 */
#include "game/input.h"

#include "engine/mouse.h"
#include "game/globals.h"
#include "platform/machine.h"

namespace game {

namespace {

constexpr std::uint8_t kKeyboardInterrupt = 0x16;
constexpr std::uint8_t kReadKey = 0x00;
constexpr std::uint8_t kKeyStatus = 0x01;

}  // namespace

bool KeyWaiting() {
  pc::Regs regs;
  regs.set_ah(kKeyStatus);
  pc::Interrupt(kKeyboardInterrupt, regs);
  return !regs.zf();
}

std::uint16_t ReadKeyWord() {
  pc::Regs regs;
  regs.set_ah(kReadKey);
  pc::Interrupt(kKeyboardInterrupt, regs);
  return regs.ax;
}

void FlushKeys() {
  while (KeyWaiting()) ReadKeyWord();
}

void WaitKeyOrClick() {
  FlushKeys();
  GlobalsState& game = Game();
  for (;;) {
    engine::MouseRead(game.mouse);
    // A press counts only after the buttons were seen up, so a button still held from an earlier
    // click does not end the wait.
    if (game.mouse.buttons == 0) {
      game.MouseArmed = true;
    } else if (game.MouseArmed) {
      game.MouseArmed = false;
      return;
    }
    if (KeyWaiting()) {
      ReadKeyWord();
      return;
    }
    pc::Halt();
  }
}

}  // namespace game
