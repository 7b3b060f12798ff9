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
  std::vector<std::uint8_t> output(produced);
  LzhufDecode(input, output, expanded_size, g_lzhuf.ExpandProgressHook);
  WriteBlock(destination, output, kinds);
  return produced;
}

}  // namespace engine
