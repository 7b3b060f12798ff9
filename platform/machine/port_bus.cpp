// The port bus: routes IN and OUT to the device models.
#include "platform/machine/port_bus.h"

#include <array>

#include "platform/devices/ports.h"
#include "platform/machine.h"

namespace pc {
namespace {

// Every port the programs use lies below 400h.
constexpr std::size_t kPorts = 0x400;

struct PortBusState {
  std::array<PortIn, kPorts> in{};
  std::array<PortOut, kPorts> out{};
};
PortBusState g_bus;

}  // namespace

void InstallPort(std::uint16_t port, PortIn in, PortOut out) {
  g_bus.in.at(port) = in;
  g_bus.out.at(port) = out;
}

void InstallDevicePorts() {
  g_bus = PortBusState{};
  InstallPicPorts();
  InstallTimerPorts();
  InstallSpeakerPorts();
  InstallFmPorts();
  InstallEgaPorts();
  InstallCrtcPorts();
}

std::uint8_t In(std::uint16_t port) {
  SafePoint();
  const PortIn in = port < kPorts ? g_bus.in[port] : nullptr;
  return in != nullptr ? in(port) : kFloatingBus;
}

void Out(std::uint16_t port, std::uint8_t value) {
  if (const PortOut out = port < kPorts ? g_bus.out[port] : nullptr; out != nullptr) {
    out(port, value);
  }
  SafePoint();
}

}  // namespace pc
