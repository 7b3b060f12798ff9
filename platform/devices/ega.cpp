// The EGA's planes as the CPU sees them through the graphics controller.
#include <bit>

#include "platform/devices.h"

namespace pc {
namespace {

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
      result = static_cast<std::uint8_t>((data & mask) | (latch[p] & ~mask));
    }
    plane[p][offset] = result;
  }
}

}  // namespace pc
