// What a program's poll loop does for a key: asks the BIOS whether one is
// waiting, sleeps in Halt while none is, then takes it.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/vectors.h"

namespace keytest {

inline std::uint16_t WaitForKey() {
  for (;;) {
    pc::Regs r;
    r.set_ah(0x01);
    pc::Interrupt(pc::kKeyboardVector, r);
    if (!r.zf()) break;
    pc::Halt();
  }
  pc::Regs r;
  pc::Interrupt(pc::kKeyboardVector, r);
  return r.ax;
}

}  // namespace keytest
