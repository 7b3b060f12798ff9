/*
 * Enters the text mode through the BIOS video interrupt and recognises it by the current mode byte
 * in the BIOS data area.
 */
#include "game/textmode.h"

#include "platform/machine.h"

namespace game {

namespace {

constexpr std::uint8_t kVideoInterrupt = 0x10;

}  // namespace

void SetTextMode() {
  pc::Regs regs;
  regs.ax = kTextMode;  // AH = 0: set mode
  pc::Interrupt(kVideoInterrupt, regs);
}

bool InTextMode() { return pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode) == kTextMode; }

}  // namespace game
