// The port bus: each device installs the ports it answers at power-on; IN
// from a port nobody answers reads the floating bus, OUT to one goes nowhere.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint8_t kFloatingBus = 0xFF;

using PortIn = std::uint8_t (*)(std::uint16_t port);
using PortOut = void (*)(std::uint16_t port, std::uint8_t value);

// Either handler may be null (a port that is only read or only written).
void InstallPort(std::uint16_t port, PortIn in, PortOut out);
// Removes every port and installs the devices' ports again.
void InstallDevicePorts();

}  // namespace pc
