// The LZHUF encoder of the picture library: greedy-with-lookahead matching
// over the same ring, tree and position codes as the game's expander.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace slib {

struct EncodeStats {
  unsigned longest_code = 0;  // bits of the longest symbol code written
  std::size_t matches = 0;
  std::size_t literals = 0;
};

std::vector<std::uint8_t> LzhufEncode(std::span<const std::uint8_t> data,
                                      EncodeStats* stats = nullptr);

}  // namespace slib
