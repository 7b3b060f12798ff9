// Sample data the way pictures come: runs, repeated rows, noise and text.
// For the tests and the benchmark of the expander.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace slib {

inline std::vector<std::uint8_t> MixedData(std::size_t size, std::uint32_t seed = 1) {
  constexpr std::size_t kRow = 80;
  constexpr std::string_view kWords = "SCORE HAND FLUSH STRAIGHT ";
  std::vector<std::uint8_t> data;
  std::uint32_t x = seed;
  auto next = [&x] {
    x = x * 1103515245u + 12345u;
    return x >> 16;
  };
  while (data.size() < size) {
    switch (next() % 4) {
      case 0:
        data.insert(data.end(), 20 + next() % 200, static_cast<std::uint8_t>(next()));
        break;
      case 1:
        if (data.size() > kRow) {
          const std::size_t from = data.size() - kRow;
          for (std::size_t i = 0; i < kRow; ++i) data.push_back(data[from + i]);
        }
        break;
      case 2:
        for (unsigned i = 0, n = next() % 64; i < n; ++i) {
          data.push_back(static_cast<std::uint8_t>(next()));
        }
        break;
      default:
        data.insert(data.end(), kWords.begin(), kWords.end());
    }
  }
  data.resize(size);
  return data;
}

}  // namespace slib
