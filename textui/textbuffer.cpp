/*
 * Appends length-prefixed lines to the block, moving the closing byte behind each one.
 */
#include "textui/textbuffer.h"

#include <algorithm>

namespace textui {

void AppendLine(TextBuffer& buffer, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kListItemMax));
  const std::size_t end = buffer.cursor + 1 + text.size();
  // The closing byte needs room too, hence >=. Once full is set, even a shorter line that would
  // fit is refused.
  if (buffer.full || end >= buffer.block.size()) {
    buffer.full = true;
    return;
  }
  buffer.block[buffer.cursor] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(),
            buffer.block.begin() + static_cast<std::ptrdiff_t>(buffer.cursor + 1));
  buffer.block[end] = kListEnd;
  buffer.cursor = end;
}

void AppendBlankLines(TextBuffer& buffer, int n) {
  for (int i = 0; i < n; ++i) AppendLine(buffer, {});
}

}  // namespace textui
