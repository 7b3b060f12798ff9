// The LZHUF encoder of the picture library: greedy-with-lookahead matching
// over the same ring, tree and position codes as the game's expander.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/lzhuf.h"

namespace slib {

struct EncodeStats {
  unsigned longest_code = 0;  // bits of the longest symbol code written
  std::size_t matches = 0;
  std::size_t literals = 0;
};

// Writes LZHUF symbols one by one: the encoder's back end, also usable to
// write a chosen symbol sequence. Codes may be of any length.
class LzhufWriter {
 public:
  LzhufWriter();
  void Literal(std::uint8_t byte);
  // `length` 3 to 30; `position` 0 to 4095, the distance back less one.
  void Match(unsigned length, unsigned position);
  std::vector<std::uint8_t> Finish();
  const EncodeStats& stats() const { return stats_; }

 private:
  void PutSymbol(std::uint16_t symbol);
  void PutBits(std::uint32_t bits, unsigned count);

  engine::LzhufTree tree_;
  EncodeStats stats_;
  std::vector<std::uint8_t> out_;
  std::uint8_t acc_ = 0;
  unsigned count_ = 0;
};

std::vector<std::uint8_t> LzhufEncode(std::span<const std::uint8_t> data,
                                      EncodeStats* stats = nullptr);

}  // namespace slib
