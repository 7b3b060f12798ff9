#include "textui/stringlist.h"

namespace textui {
namespace {

// An entry starts at `at` when its length byte and all its bytes lie inside
// the list; an entry cut short by the end of the bytes does not count.
bool EntryAt(StringList list, std::size_t at) {
  return at < list.size() && list[at] != kListEnd && at + 1 + list[at] <= list.size();
}

// Offset of entry n, or of the list's end; `skipped` tells how far it got.
std::size_t SkipEntries(StringList list, int n, int& skipped) {
  std::size_t at = 0;
  for (skipped = 0; skipped < n && EntryAt(list, at); ++skipped) at += 1u + list[at];
  return at;
}

}  // namespace

std::uint16_t ListCount(StringList list) {
  int count = 0;
  SkipEntries(list, static_cast<int>(list.size()), count);
  return static_cast<std::uint16_t>(count);
}

std::string_view ListItemView(StringList list, int n) {
  if (n < 0) return {};
  int skipped = 0;
  const std::size_t at = SkipEntries(list, n, skipped);
  if (skipped != n || !EntryAt(list, at)) return {};
  return {reinterpret_cast<const char*>(list.data() + at + 1), list[at]};
}

std::vector<std::string_view> ListItemViews(StringList list) {
  std::vector<std::string_view> items;
  for (std::size_t at = 0; EntryAt(list, at); at += 1u + list[at]) {
    items.emplace_back(reinterpret_cast<const char*>(list.data() + at + 1), list[at]);
  }
  return items;
}

ShortStr ListItem(StringList list, int n) { return ShortStr{ListItemView(list, n)}; }

std::uint16_t ListSize(StringList list) {
  int count = 0;
  const std::size_t at = SkipEntries(list, static_cast<int>(list.size()), count);
  return static_cast<std::uint16_t>(std::min(at + 1, list.size()));
}

StringList NextList(StringList list) { return list.subspan(ListSize(list)); }

}  // namespace textui
