// Short strings and the small string, rectangle and integer helpers that the
// whole text interface and the calculator build on. Every routine works byte
// by byte: a character is one byte of code page 437.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

inline constexpr std::size_t kShortStrCapacity = 255;

// A string of at most 255 bytes, as kept behind a length byte. Whatever is
// put in beyond the capacity is cut off.
class ShortStr {
 public:
  constexpr ShortStr() = default;
  // Implicit both ways, so that literals and views pass wherever a ShortStr goes.
  constexpr ShortStr(std::string_view text) { Assign(text); }
  constexpr ShortStr(const char* text) : ShortStr(std::string_view{text}) {}

  constexpr void Assign(std::string_view text) {
    length_ = 0;
    Append(text);
  }
  constexpr void Append(std::string_view text) {
    const std::size_t n = std::min(text.size(), kShortStrCapacity - length_);
    std::copy_n(text.begin(), n, chars_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ = static_cast<std::uint8_t>(length_ + n);
  }
  constexpr void Append(char c) { Append(std::string_view{&c, 1}); }

  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return view(); }
  std::string str() const { return std::string{view()}; }
  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr char operator[](std::size_t i) const { return chars_[i]; }

  friend constexpr bool operator==(const ShortStr& a, const ShortStr& b) {
    return a.view() == b.view();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, kShortStrCapacity> chars_{};
};

// --- Strings -----------------------------------------------------------------
// Widths and counts below 0 count as 0; results are cut to 255 bytes.
ShortStr UpperStr(std::string_view s);  // a..z only
ShortStr FillStr(char ch, int n);
ShortStr RemoveChar(std::string_view s, char ch);
std::uint8_t CountChar(std::string_view s, char ch);
ShortStr PadRight(std::string_view s, int width);
ShortStr PadRightWith(std::string_view s, char fill, int width);
ShortStr CentreStr(std::string_view s, char fill, int width);
ShortStr PadLeftWith(std::string_view s, char fill, int width);
// 1-based position of sub in s at or after start (0 counts as 1); 0 = none.
std::uint8_t PosFrom(int start, std::string_view sub, std::string_view s);
ShortStr IntToStr(std::int16_t value);

// --- Rectangles ----------------------------------------------------------------
// Top row, left column, bottom row, right column; inclusive and 1-based.
struct Rect {
  std::uint8_t top = 0, left = 0, bottom = 0, right = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Row 0 or column 0 centres the rectangle on a screen of the given size.
Rect MakeRect(int row, int col, int height, int width, int screen_rows, int screen_cols);

// --- Integers ------------------------------------------------------------------
std::uint8_t MaxByte(std::uint8_t a, std::uint8_t b);
std::uint8_t ClampByte(std::uint8_t low, std::uint8_t v, std::uint8_t high);
std::int16_t MaxInt(std::int16_t a, std::int16_t b);
std::int16_t MinInt(std::int16_t a, std::int16_t b);
// One step of wrap-around: below low continues from high, above high from low.
std::int16_t WrapRange(std::int16_t low, std::int16_t v, std::int16_t high);
bool InRange(std::int16_t low, std::int16_t v, std::int16_t high);

}  // namespace textui
