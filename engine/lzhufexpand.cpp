/*
 * Expands LZHUF data from one byte stream into another and keeps the progress hook between calls.
 * The output is first limited to the destination's room, then the packed bytes are viewed in place
 * or copied. LzhufDecode fills the destination directly, after which its pointer moves past the
 * new bytes.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/lzhuf.h"

namespace engine {

namespace {

LzhufState g_lzhuf;

}  // namespace

LzhufState& Lzhuf() { return g_lzhuf; }

void ResetLzhuf() { g_lzhuf = {}; }

void SetExpandProgressHook(ExpandHook hook) { g_lzhuf.ExpandProgressHook = hook; }

std::uint32_t ExpandLZHUF(ByteStream& source, ByteStream& destination, std::uint32_t expanded_size,
                          std::uint32_t stored_size, std::uint16_t kinds) {
  if (expanded_size == 0) return 0;
  const std::uint32_t produced = std::min(expanded_size, WriteRoom(destination, kinds));
  // Straight into the destination block, which WriteRoom has vouched for.
  const std::span<std::uint8_t> output = FarBytes(destination.ptr, produced);
  std::vector<std::uint8_t> copy;
  std::span<const std::uint8_t> input;
  if (SourceKind(kinds) == kStreamFarMemory) {
    // Read where it lies, unless the output would overwrite it on the way.
    input = TakeFarBlock(source, stored_size);
    const std::less<const std::uint8_t*> before;
    // Two ranges overlap when each starts before the other ends: output 0-99 and input 80-129 do.
    // std::less orders pointers even into unrelated blocks.
    if (before(output.data(), input.data() + input.size()) &&
        before(input.data(), output.data() + output.size())) {
      copy.assign(input.begin(), input.end());
      input = copy;
    }
  } else {
    copy = FetchBlock(source, stored_size, kinds);
    input = copy;
  }
  LzhufDecode(input, output, expanded_size, g_lzhuf.ExpandProgressHook);
  destination.ptr = destination.ptr + produced;
  return produced;
}

}  // namespace engine
