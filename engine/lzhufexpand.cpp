#include <algorithm>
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
  const std::vector<std::uint8_t> input = FetchBlock(source, stored_size, kinds);
  // Straight into the destination block, which WriteRoom has vouched for.
  LzhufDecode(input, FarBytes(destination.ptr, produced), expanded_size,
              g_lzhuf.ExpandProgressHook);
  destination.ptr = destination.ptr + produced;
  return produced;
}

}  // namespace engine
