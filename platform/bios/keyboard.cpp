// The BIOS keyboard services (interrupt 16h) and its 15-key buffer in the data area.
#include "platform/bios/bios.h"
#include "platform/machine/internal.h"

namespace pc {

void KeyboardService(Regs& regs) {
  switch (regs.ah()) {
    case 0x00:
    case 0x10: {
      // A key can only arrive with interrupts on; without this the wait on an empty buffer would
      // not end.
      EnableInterrupts();
      while (KeyBufferEmpty()) {
        Halt();
      }
      const std::uint16_t head = PeekW(kBiosDataSeg, kBdaKeyHead);
      regs.ax = PeekW(kBiosDataSeg, head);
      auto next = static_cast<std::uint16_t>(head + 2);
      if (next >= kBdaKeyBufferEnd) {
        next = kBdaKeyBufferStart;
      }
      PokeW(kBiosDataSeg, kBdaKeyHead, next);
      break;
    }
    case 0x01:
    case 0x11:
      // The zero flag set means no key, and AX is then left alone. A waiting key is copied but
      // stays in the buffer, since the head does not move.
      regs.set_zf(KeyBufferEmpty());
      if (!regs.zf()) {
        regs.ax = PeekW(kBiosDataSeg, PeekW(kBiosDataSeg, kBdaKeyHead));
      }
      break;
    case 0x02:
    case 0x12:
      regs.set_al(Bda(kBdaShiftFlags));
      break;
    default:
      break;
  }
}

bool PushKey(std::uint16_t key_word) {
  const std::uint16_t tail = PeekW(kBiosDataSeg, kBdaKeyTail);
  auto next = static_cast<std::uint16_t>(tail + 2);
  if (next >= kBdaKeyBufferEnd) {
    next = kBdaKeyBufferStart;
  }
  // Equal head and tail mean empty, so one slot stays free and a key that would close the gap is
  // refused.
  if (next == PeekW(kBiosDataSeg, kBdaKeyHead)) {
    return false;
  }
  if (!HandOver({.kind = HostInput::Kind::Key, .a = key_word})) {
    return true;  // taken, by the host itself
  }
  // The word is stored before the tail moves, so a reader never finds a slot not yet filled.
  PokeW(kBiosDataSeg, tail, key_word);
  PokeW(kBiosDataSeg, kBdaKeyTail, next);
  return true;
}

bool KeyBufferEmpty() {
  return PeekW(kBiosDataSeg, kBdaKeyHead) == PeekW(kBiosDataSeg, kBdaKeyTail);
}

void SetShiftFlags(std::uint8_t flags) {
  // Unchanged flags are not handed over, and changed ones are stored only if HandOver returns
  // true.
  if (flags != Bda(kBdaShiftFlags) && HandOver({.kind = HostInput::Kind::Shift, .a = flags})) {
    SetBda(kBdaShiftFlags, flags);
  }
}

}  // namespace pc
