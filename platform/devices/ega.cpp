// The EGA's planes as the CPU sees them through the graphics controller, and
// the ports of its sequencer and graphics controller.
#include <bit>

#include "platform/devices.h"
#include "platform/devices/ports.h"
#include "platform/machine.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

// Turns a CPU byte access to video memory into work on four bit planes, steered by registers that
// the port handlers fill. Ega::Read loads all four latches before it picks its answer, and
// Ega::Write mixes those latches with the CPU's byte. A program that wants to keep some pixels of
// a byte must therefore read that offset just before writing it. Register indexes are stored whole
// and masked only when used, which keeps them inside the arrays.
enum GcRegister : std::uint8_t {
  kSetReset = 0,
  kEnableSetReset = 1,
  kColourCompare = 2,
  kRotate = 3,
  kReadMap = 4,
  kMode = 5,
  kColourDontCare = 7,
  kBitMask = 8,
};
constexpr std::uint8_t kMapMask = 2;

constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;
constexpr std::uint8_t kSequencerMask = 7;
constexpr std::uint8_t kGraphicsMask = 15;

// The registers read back only on an EGA or VGA; they are written on any card.

std::uint8_t SequencerRead(std::uint16_t) {
  const Ega& ega = Machine().ega;
  return EgaClass() ? ega.seq[ega.seq_index & kSequencerMask] : kFloatingBus;
}

std::uint8_t GraphicsRead(std::uint16_t) {
  const Ega& ega = Machine().ega;
  return EgaClass() ? ega.gc[ega.gc_index & kGraphicsMask] : kFloatingBus;
}

void SequencerIndexWrite(std::uint16_t, std::uint8_t value) { Machine().ega.seq_index = value; }
void GraphicsIndexWrite(std::uint16_t, std::uint8_t value) { Machine().ega.gc_index = value; }

void SequencerWrite(std::uint16_t, std::uint8_t value) {
  Ega& ega = Machine().ega;
  ega.seq[ega.seq_index & kSequencerMask] = value;
}

void GraphicsWrite(std::uint16_t, std::uint8_t value) {
  Ega& ega = Machine().ega;
  ega.gc[ega.gc_index & kGraphicsMask] = value;
}

std::uint8_t Combine(std::uint8_t data, std::uint8_t latch, int function) {
  switch (function) {
    case 1:
      return data & latch;
    case 2:
      return data | latch;
    case 3:
      return data ^ latch;
    default:
      return data;
  }
}

}  // namespace

// With these values a written byte reaches all four planes unchanged. Planes, latches and the two
// index registers are left alone.
void Ega::ResetRegisters() {
  seq.fill(0);
  gc.fill(0);
  seq[kMapMask] = 0x0F;
  gc[kColourDontCare] = 0x0F;
  gc[kBitMask] = 0xFF;
}

std::uint8_t Ega::Read(std::uint16_t offset) {
  for (int p = 0; p < 4; ++p) {
    latch[p] = plane[p][offset];
  }
  if ((gc[kMode] & 0x08) == 0) {
    return latch[gc[kReadMap] & 3];
  }
  // Colour compare: a bit stays 1 only where each plane that takes part matches. With compare 5
  // and all planes taking part, those are the pixels with planes 0 and 2 set and 1 and 3 clear. If
  // no plane takes part, the answer is 0xFF.
  std::uint8_t match = 0xFF;
  for (int p = 0; p < 4; ++p) {
    if ((gc[kColourDontCare] >> p & 1) == 0) {
      continue;
    }
    const std::uint8_t want = (gc[kColourCompare] >> p & 1) ? 0xFF : 0x00;
    match &= static_cast<std::uint8_t>(~(latch[p] ^ want));
  }
  return match;
}

void Ega::Write(std::uint16_t offset, std::uint8_t value) {
  const int write_mode = gc[kMode] & 3;
  const int function = gc[kRotate] >> 3 & 3;
  const std::uint8_t mask = gc[kBitMask];
  const auto rotated = std::rotr(value, gc[kRotate] & 7);
  for (int p = 0; p < 4; ++p) {
    if ((seq[kMapMask] >> p & 1) == 0) {
      continue;
    }
    std::uint8_t result = 0;
    // Copies the latches and ignores the CPU's byte and the bit mask, so one read and one write
    // move eight pixels in all enabled planes.
    if (write_mode == 1) {
      result = latch[p];
    } else {
      std::uint8_t data = 0;
      if (write_mode == 2) {
        data = (value >> p & 1) ? 0xFF : 0x00;
      } else if (gc[kEnableSetReset] >> p & 1) {
        data = (gc[kSetReset] >> p & 1) ? 0xFF : 0x00;
      } else {
        data = rotated;
      }
      data = Combine(data, latch[p], function);
      // Bits outside the mask come from the latch: data 0xAA, latch 0x55 and mask 0xF0 give 0xA0 |
      // 0x05 = 0xA5.
      result = static_cast<std::uint8_t>((data & mask) | (latch[p] & ~mask));
    }
    plane[p][offset] = result;
  }
}

void InstallEgaPorts() {
  InstallPort(kSequencerIndex, nullptr, SequencerIndexWrite);
  InstallPort(kSequencerData, SequencerRead, SequencerWrite);
  InstallPort(kGraphicsIndex, nullptr, GraphicsIndexWrite);
  InstallPort(kGraphicsData, GraphicsRead, GraphicsWrite);
}

}  // namespace pc
