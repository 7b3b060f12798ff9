// The card shuffler's random numbers: a 32-bit linear congruential generator
// seeded from the time of day.
#pragma once

#include <cstdint>

namespace game {

struct RandomState {
  std::uint32_t state = 0;
};

RandomState& RandomGenerator();
void ResetRandom();

// The state becomes the low 16 bits of the time of day in seconds.
void SeedRandom();
// 0 to n - 1, for n from 1 to 7FFFh.
std::int32_t Random(std::int32_t n);

}  // namespace game
