#include "game/random.h"

#include "platform/dos.h"

namespace game {

namespace {

constexpr std::uint32_t kMultiplier = 22695477;
constexpr std::uint32_t kIncrement = 1;
constexpr std::int32_t kRange = 32768;

RandomModule random_state;

}  // namespace

RandomModule& RandomState() { return random_state; }
void ResetRandom() { random_state = {}; }

void SeedRandom() {
  const pc::dos::Time now = pc::dos::GetTime();
  const std::uint32_t seconds = now.hour * 3600u + now.minute * 60u + now.second;
  random_state.state = seconds & 0xFFFFu;
}

std::int32_t Random(std::int32_t n) {
  random_state.state = random_state.state * kMultiplier + kIncrement;
  const auto r = static_cast<std::int32_t>((random_state.state >> 16) & 0x7FFFu);
  return n * r / kRange;
}

}  // namespace game
