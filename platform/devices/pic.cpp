// The interrupt controller at 20h: only the timer line's in-service bit.
#include "platform/devices/ports.h"
#include "platform/machine.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

std::uint8_t PicRead(std::uint16_t) { return Machine().pic.timer_in_service ? 0x01 : 0x00; }

void PicWrite(std::uint16_t, std::uint8_t value) {
  Pic& pic = Machine().pic;
  if (value == kEndOfInterrupt) {
    pic.timer_in_service = false;
    ++pic.eoi_count;
  }
}

}  // namespace

void InstallPicPorts() { InstallPort(kPicCommandPort, PicRead, PicWrite); }

}  // namespace pc
