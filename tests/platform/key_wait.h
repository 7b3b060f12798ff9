// What a program's poll loop does for a key: asks the BIOS whether one is
// waiting, sleeps in Halt while none is, then takes it.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace keytest {

inline std::uint16_t WaitForKey() {
  for (;;) {
    pc::Regs r;
    r.set_ah(0x01);
    pc::Interrupt(0x16, r);
    if (!r.zf()) break;
    pc::Halt();
  }
  pc::Regs r;
  pc::Interrupt(0x16, r);
  return r.ax;
}

}  // namespace keytest
