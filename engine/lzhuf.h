// LZHUF: LZSS over a 4096-byte ring whose literals, match lengths and match
// positions are coded with an adaptive Huffman tree and fixed position codes.
// The longest match is 30 bytes, which fixes the alphabet and the tree size.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/farmem.h"

namespace engine {

inline constexpr std::uint32_t kLzRingSize = 4096;                             // N
inline constexpr std::uint32_t kLzMaxMatch = 30;                               // F
inline constexpr std::uint32_t kLzThreshold = 2;                               // matches start at 3
inline constexpr std::uint16_t kLzSymbols = 256 - kLzThreshold + kLzMaxMatch;  // 284
inline constexpr std::uint16_t kLzNodes = 2 * kLzSymbols - 1;                  // T = 567
inline constexpr std::uint16_t kLzRoot = kLzNodes - 1;                         // R = 566
inline constexpr std::uint16_t kLzMaxFreq = 0x8000;
// Symbol 256 + n is a match of n + 3 bytes.
inline constexpr std::uint16_t kLzMatchBase = 256 - (kLzThreshold + 1);

// The adaptive Huffman tree. Nodes sit in `freq` order (never decreasing);
// son[n] >= kLzNodes marks a leaf of symbol son[n] - kLzNodes, else the
// node's children are son[n] and son[n] + 1. prnt[n] is the parent of node
// n, prnt[kLzNodes + c] the node of leaf c.
struct LzhufTree {
  std::array<std::uint16_t, kLzNodes + 1> freq{};  // the last one a sentinel
  std::array<std::uint16_t, kLzNodes> son{};
  std::array<std::uint16_t, kLzNodes + kLzSymbols> prnt{};
};

void LzhufStartTree(LzhufTree& tree);
// Counts one more `symbol`, halving every count first when the root is full.
void LzhufUpdate(LzhufTree& tree, std::uint16_t symbol);

// Fixed position codes: the first 8 bits b of a position give its upper 6
// bits and the length of their code, after which the lower 6 bits follow.
struct LzPositionCode {
  std::uint8_t upper;
  std::uint8_t length;
};
inline constexpr std::array<LzPositionCode, 256> kLzPositionCodes = [] {
  // Code lengths 3 to 8 cover 1, 3, 8, 12, 24 and 16 upper values.
  constexpr std::array<int, 6> kUppers = {1, 3, 8, 12, 24, 16};
  std::array<LzPositionCode, 256> codes{};
  int b = 0;
  int upper = 0;
  for (int length = 3; length <= 8; ++length) {
    const int bytes_each = 256 >> length;
    for (int n = 0; n < kUppers[length - 3]; ++n, ++upper) {
      for (int k = 0; k < bytes_each; ++k, ++b) {
        codes[b] = {static_cast<std::uint8_t>(upper), static_cast<std::uint8_t>(length)};
      }
    }
  }
  return codes;
}();

// The 4096 bytes the ring holds before the first output byte, oldest first:
// the 30 positions the writing starts at (zero), then the spaces.
std::array<std::uint8_t, kLzRingSize> LzhufHistory();

using ExpandHook = void (*)(std::uint32_t expanded_size, std::uint32_t produced);

// Expands `input` (zero bits after its end) into all of `output`; a last
// match is cut at the end of `output`. `hook`, when set, sees
// (expanded_size, bytes so far) once per started 1024 bytes.
void LzhufDecode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                 std::uint32_t expanded_size, ExpandHook hook);

struct LzhufState {
  // ExpandLZHUF's hook; the game draws its progress bar with it.
  ExpandHook ExpandProgressHook = nullptr;
};

LzhufState& Lzhuf();
void ResetLzhuf();
// The hook stays set until changed.
void SetExpandProgressHook(ExpandHook hook);

// Expands `stored_size` bytes of LZHUF data from the source into the
// destination (kinds from StreamKinds). Writes no more than the destination
// has room for; returns the bytes produced: expanded_size when they fit.
std::uint32_t ExpandLZHUF(ByteStream& source, ByteStream& destination, std::uint32_t expanded_size,
                          std::uint32_t stored_size, std::uint16_t kinds);

}  // namespace engine
