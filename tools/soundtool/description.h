// The sound description: six effects, each with a speaker and an FM version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soundtool {

inline constexpr int kEffectCount = 6;
inline constexpr std::size_t kInstrumentSize = 16;

struct SpeakerVersion {
  std::uint16_t priority = 0;
  std::vector<std::uint8_t> steps;  // 0 = silence, else the timer divisor / 60
};

struct FmVersion {
  std::uint16_t priority = 0;
  std::array<std::uint8_t, kInstrumentSize> instrument{};
  std::uint8_t block = 0;
  std::vector<std::uint8_t> steps;  // 0 = note off, else the F-number
};

struct Effect {
  std::string name;
  std::optional<SpeakerVersion> speaker;
  std::optional<FmVersion> fm;
};

using Description = std::array<Effect, kEffectCount>;

// A mistake in the description, with the line it was found on (0 = the whole file).
class DescriptionError : public std::runtime_error {
 public:
  DescriptionError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Parses and checks a whole description; every effect comes out complete.
Description ParseDescription(std::string_view text);

}  // namespace soundtool
