// What every host's runner shares: the statuses a run ends with when the
// host, not the program, ends it, and the time of day a run starts at.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int kExitHostFailure = 1;
inline constexpr int kExitUsage = 64;

// The host's local time of day, in seconds since midnight.
std::uint32_t HostSecondsOfDay();

}  // namespace pc
