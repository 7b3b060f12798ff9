// An output document under construction: a heap block of 65,520 bytes that
// holds a string list, closed after every append, with the write cursor on
// its closing byte. A line that no longer fits is dropped, and so is every
// line after it: a document too long for the block stops at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "textui/stringlist.h"

namespace textui {

inline constexpr std::size_t kTextBufferSize = 65520;

struct TextBuffer {
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(kTextBufferSize);
  std::size_t cursor = 0;  // the closing FFh
  bool full = false;       // a line was dropped

  TextBuffer() { block[0] = kListEnd; }
  StringList Lines() const { return StringList{block}.first(cursor + 1); }
};

void AppendLine(TextBuffer& buffer, std::string_view text);  // cut to 254 bytes
void AppendBlankLines(TextBuffer& buffer, int n);

}  // namespace textui
