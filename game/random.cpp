/*
 * Steps a 32-bit state by multiply and add, wrapping modulo 2^32, and scales 15 of its upper bits
 * to the range asked for; equal seeds give equal sequences.
 */
#include "game/random.h"

#include "platform/dos.h"

namespace game {

namespace {

constexpr std::uint32_t kMultiplier = 22695477;
constexpr std::uint32_t kIncrement = 1;
constexpr std::int32_t kRange = 32768;

RandomState g_random;

}  // namespace

RandomState& RandomGenerator() { return g_random; }
void ResetRandom() { g_random = {}; }

void SeedRandom() {
  const pc::dos::Time now = pc::dos::GetTime();
  const std::uint32_t seconds = now.hour * 3600u + now.minute * 60u + now.second;
  g_random.state = seconds & 0xFFFFu;
}

std::int32_t Random(std::int32_t n) {
  g_random.state = g_random.state * kMultiplier + kIncrement;
  const auto r = static_cast<std::int32_t>((g_random.state >> 16) & 0x7FFFu);
  // Multiplying first keeps the fraction: n = 52 and r = 16384 give 26. As r stays below kRange,
  // the result stays below n.
  return n * r / kRange;
}

}  // namespace game
