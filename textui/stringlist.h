// String lists: length-prefixed strings laid end to end and closed by a byte
// FFh in the place of the next length byte. Every message, menu, text page and
// report of the calculator is such a list. A list is read through a view of
// its bytes; nothing is ever read beyond the view, so a list whose closing
// byte is missing ends where its bytes end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "textui/strings.h"

namespace textui {

using StringList = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kListEnd = 0xFF;
// A length byte of 255 would read as the end of the list, so an entry holds
// at most 254 bytes; longer lines are cut when a list is laid out.
inline constexpr std::size_t kListItemMax = 254;

std::uint16_t ListCount(StringList list);
ShortStr ListItem(StringList list, int n);  // empty when there is no entry n
// The bytes of entry n inside the list (empty when there is none).
std::string_view ListItemView(StringList list, int n);
// The bytes of every entry in order, for a walk through a long list.
std::vector<std::string_view> ListItemViews(StringList list);
std::uint16_t ListSize(StringList list);  // closing FFh included
// The list that follows this one in a block of consecutive lists.
StringList NextList(StringList list);

using ListLines = std::span<const std::string_view>;

// Bytes a list of these lines takes, closing FFh included (lines cut to 254).
constexpr std::size_t ListBytesFor(ListLines lines) {
  std::size_t size = 1;
  for (std::string_view line : lines) size += 1 + std::min(line.size(), kListItemMax);
  return size;
}

constexpr std::size_t ListBlockBytesFor(std::span<const ListLines> lists) {
  std::size_t size = 0;
  for (ListLines lines : lists) size += ListBytesFor(lines);
  return size;
}

// Lays out a block of consecutive lists, each closed by its own FFh, at
// compile time: MakeListBlock<ListBlockBytesFor(lists)>(lists).
template <std::size_t N>
constexpr std::array<std::uint8_t, N> MakeListBlock(std::span<const ListLines> lists) {
  std::array<std::uint8_t, N> bytes{};
  std::size_t at = 0;
  for (ListLines lines : lists) {
    for (std::string_view line : lines) {
      const std::size_t length = std::min(line.size(), kListItemMax);
      bytes[at++] = static_cast<std::uint8_t>(length);
      for (std::size_t i = 0; i < length; ++i) bytes[at++] = static_cast<std::uint8_t>(line[i]);
    }
    bytes[at++] = kListEnd;
  }
  return bytes;
}

// One list: MakeList<ListBytesFor(lines)>(lines).
template <std::size_t N>
constexpr std::array<std::uint8_t, N> MakeList(ListLines lines) {
  const ListLines one[] = {lines};
  return MakeListBlock<N>(one);
}

}  // namespace textui
