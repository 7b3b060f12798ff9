// The calculator's number type: a 6-byte binary floating-point number with a
// 40-bit significand (hidden leading 1), kept and stored byte for byte.
//
//   byte 0     exponent, biased by 129; 0 means the value 0
//   bytes 1-4  bits 0-31 of the 39-bit fraction, least significant first
//   byte 5     bits 32-38 of the fraction; bit 7 the sign
//
// Every operation rounds its exact result once, to nearest with ties to even,
// at 40 significant bits, so a value computed here is the value a program
// holding its numbers in this format gets. The format has no infinity: a
// result too large for it becomes the largest value of its sign, a result
// too small for it becomes 0, and so does division by 0 of 0; any other
// division by 0 becomes the largest value of the dividend's sign.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

struct Real48 {
  std::array<std::uint8_t, 6> bytes{};
};

inline constexpr Real48 kReal48Zero{};
inline constexpr Real48 kReal48One{{0x81, 0, 0, 0, 0, 0}};
inline constexpr Real48 kReal48Max{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};

bool IsZero(Real48 x);
bool IsNegative(Real48 x);  // false for 0

Real48 operator-(Real48 x);
Real48 operator+(Real48 a, Real48 b);
Real48 operator-(Real48 a, Real48 b);
Real48 operator*(Real48 a, Real48 b);
Real48 operator/(Real48 a, Real48 b);

// Compares values: every encoding of 0 equals every other.
std::strong_ordering operator<=>(Real48 a, Real48 b);
bool operator==(Real48 a, Real48 b);

Real48 Real48FromInt(std::int64_t value);
// Nearest integer, halves away from zero; nullopt when it does not fit 64 bits.
std::optional<std::int64_t> Round(Real48 x);

// The x87 extended type holds every value of the format exactly; the way back
// rounds from its exact bits.
long double ToLongDouble(Real48 x);
Real48 Real48FromLongDouble(long double x);

// Reads leading blanks, then digits, optionally a "." and more digits, and
// nothing else: "12.", ".5" and "." (0) are numbers; "", a second point, a
// sign or any other character are not, and neither is a value beyond the
// format's range.
std::optional<Real48> ParseReal48(std::string_view text);

// The exact value in fixed point with `decimals` decimals, rounded half away
// from zero, right-aligned in at least `width` characters. A value that rounds
// to 0 has no minus sign.
std::string FixedText(Real48 x, int width, int decimals);

}  // namespace calc
