/*
 * Turns the host's clock into local seconds since midnight; the modulo brings a leap second,
 * 23:59:60 or 86400, back to 0.
 */
#include "platform/host/run_status.h"

#include <ctime>

namespace pc {

std::uint32_t HostSecondsOfDay() {
  constexpr std::uint32_t kSecondsPerDay = 86400;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) %
         kSecondsPerDay;
}

}  // namespace pc
