/*
 * Builds new short strings from views, and computes rectangles and integer ranges, without any
 * shared state. The string builders take their input by view and return a ShortStr by value; those
 * with a width first force it into 0 to 255, so their padding loops always end.
 */
#include "textui/strings.h"

#include <algorithm>

namespace textui {
namespace {

int ClampWidth(int width) { return std::clamp(width, 0, static_cast<int>(kShortStrCapacity)); }

}  // namespace

ShortStr UpperStr(std::string_view s) {
  ShortStr out;
  for (char c : s) out.Append(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return out;
}

ShortStr FillStr(char ch, int n) {
  ShortStr out;
  for (int i = ClampWidth(n); i > 0; --i) out.Append(ch);
  return out;
}

// Copies the stretches between the removed characters. When none is left, found becomes the size,
// the tail is copied and at passes the end.
ShortStr RemoveChar(std::string_view s, char ch) {
  ShortStr out;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t found = std::min(s.find(ch, at), s.size());
    out.Append(s.substr(at, found - at));
    at = found + 1;
  }
  return out;
}

// The count is narrowed to a byte, so 256 matches give 0.
std::uint8_t CountChar(std::string_view s, char ch) {
  return static_cast<std::uint8_t>(std::count(s.begin(), s.end(), ch));
}

ShortStr PadRight(std::string_view s, int width) { return PadRightWith(s, ' ', width); }

ShortStr PadRightWith(std::string_view s, char fill, int width) {
  const auto w = static_cast<std::size_t>(ClampWidth(width));
  ShortStr out{s.substr(0, w)};
  while (out.size() < w) out.Append(fill);
  return out;
}

// An odd blank goes to the right: "abc" in width 8 gets 2 fill characters before it and 3 after.
// Text wider than the field keeps its first bytes.
ShortStr CentreStr(std::string_view s, char fill, int width) {
  const auto w = static_cast<std::size_t>(ClampWidth(width));
  ShortStr out = FillStr(fill, s.size() < w ? static_cast<int>((w - s.size()) / 2) : 0);
  out.Append(s.substr(0, w - out.size()));
  while (out.size() < w) out.Append(fill);
  return out;
}

ShortStr PadLeftWith(std::string_view s, char fill, int width) {
  const auto w = static_cast<std::size_t>(ClampWidth(width));
  // Text that is too wide loses its front, unlike in PadRightWith: "12345" in width 3 becomes
  // "345".
  if (s.size() >= w) return ShortStr{s.substr(s.size() - w)};
  ShortStr out = FillStr(fill, static_cast<int>(w - s.size()));
  out.Append(s);
  return out;
}

std::uint8_t PosFrom(int start, std::string_view sub, std::string_view s) {
  // An empty sub counts as not found, although find would report a match for it.
  if (sub.empty() || s.empty()) return 0;
  const auto from = static_cast<std::size_t>(std::max(start, 1) - 1);
  if (from >= s.size()) return 0;
  const std::size_t at = s.find(sub, from);
  return at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
}

ShortStr IntToStr(std::int16_t value) { return ShortStr{std::to_string(value)}; }

Rect MakeRect(int row, int col, int height, int width, int screen_rows, int screen_cols) {
  // Height 5 on 25 rows gives row 20 / 2 + 1 = 11 and bottom row 15. An odd remainder leaves the
  // extra row or column below or to the right.
  if (row == 0) row = (screen_rows - height) / 2 + 1;
  if (col == 0) col = (screen_cols - width) / 2 + 1;
  return Rect{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col),
              static_cast<std::uint8_t>(row + height - 1),
              static_cast<std::uint8_t>(col + width - 1)};
}

std::uint8_t MaxByte(std::uint8_t a, std::uint8_t b) { return std::max(a, b); }

std::uint8_t ClampByte(std::uint8_t low, std::uint8_t v, std::uint8_t high) {
  // low is tested first, so a v at or below it gives low even when high is smaller.
  if (v <= low) return low;
  if (v >= high) return high;
  return v;
}

std::int16_t MaxInt(std::int16_t a, std::int16_t b) { return std::max(a, b); }
std::int16_t MinInt(std::int16_t a, std::int16_t b) { return std::min(a, b); }

// With 1 to 9, 0 becomes 9 and 10 becomes 1. A value more than one span away stays outside: 20
// becomes 11.
std::int16_t WrapRange(std::int16_t low, std::int16_t v, std::int16_t high) {
  const int span = high - low + 1;
  if (v < low) return static_cast<std::int16_t>(v + span);
  if (v > high) return static_cast<std::int16_t>(v - span);
  return v;
}

bool InRange(std::int16_t low, std::int16_t v, std::int16_t high) { return low <= v && v <= high; }

}  // namespace textui
