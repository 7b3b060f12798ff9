// The CRT controller of the colour adapters at 3D4h/3D5h and the status ports.
#include "platform/devices/ports.h"
#include "platform/machine.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

// Models the controller's index and data ports and the two status ports. An index write selects
// the register for the data accesses that follow, and it holds until the next index write. Ports
// that do not belong to the fitted adapter read as kFloatingBus. Both status ports draw on one
// read counter, so the retrace advances with reads, not with time.
constexpr std::uint16_t kCrtcIndex = 0x3D4;
constexpr std::uint16_t kCrtcData = 0x3D5;
constexpr std::uint16_t kColourStatus = 0x3DA;
constexpr std::uint16_t kMonoStatus = 0x3BA;
constexpr std::uint8_t kCrtcRegisterMask = 31;

std::uint8_t RetraceStatus() {
  // Alternates so that code waiting for either edge of the retrace moves on.
  Crtc& crtc = Machine().crtc;
  const std::uint32_t n = crtc.status_reads++;
  // Bit 0 flips on each read and bit 3 every 16 reads: reads 0 to 15 give 0 or 1, reads 16 to 31
  // give 8 or 9.
  return static_cast<std::uint8_t>((n & 1) | ((n >> 4 & 1) << 3));
}

std::uint8_t IndexRead(std::uint16_t) {
  return ColourAdapter() ? Machine().crtc.index : kFloatingBus;
}
void IndexWrite(std::uint16_t, std::uint8_t value) { Machine().crtc.index = value; }

std::uint8_t DataRead(std::uint16_t) {
  const Crtc& crtc = Machine().crtc;
  return ColourAdapter() ? crtc.reg[crtc.index & kCrtcRegisterMask] : kFloatingBus;
}

void DataWrite(std::uint16_t, std::uint8_t value) {
  Crtc& crtc = Machine().crtc;
  if (ColourAdapter()) {
    crtc.reg[crtc.index & kCrtcRegisterMask] = value;
  }
}

std::uint8_t ColourStatusRead(std::uint16_t) {
  return ColourAdapter() ? RetraceStatus() : kFloatingBus;
}

std::uint8_t MonoStatusRead(std::uint16_t) {
  return Machine().config.adapter == Adapter::Mda ? RetraceStatus() : kFloatingBus;
}

}  // namespace

void InstallCrtcPorts() {
  InstallPort(kCrtcIndex, IndexRead, IndexWrite);
  InstallPort(kCrtcData, DataRead, DataWrite);
  InstallPort(kColourStatus, ColourStatusRead, nullptr);
  InstallPort(kMonoStatus, MonoStatusRead, nullptr);
}

}  // namespace pc
