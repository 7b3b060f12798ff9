/*
 * Does arithmetic and text conversion on the 6-byte numbers with integers only, apart from the
 * long double conversions. Operands are unpacked into sign, significand and exponent, combined in
 * 128 bits, and packed again by RoundExact, the one place that rounds to the format. RoundPack
 * wraps it for results that are clamped on overflow, while parsing calls it directly to report
 * overflow. Decimal text goes through BigNum, so no digits are lost before the single rounding.
 */
#include "calc/real48.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/bignum.h"

namespace calc {
namespace {

// Wide enough for each intermediate value: a product takes up to 80 bits, a sum with guard bits
// 105, and a shifted dividend 120.
__extension__ using U128 = unsigned __int128;

constexpr int kSignificandBits = 40;
constexpr int kExponentBias = 129;
constexpr int kMaxExponent = 255;
// Binary exponent of the significand's lowest bit when the exponent byte is e:
// value = significand * 2^(e - kLsbBias).
constexpr int kLsbBias = kExponentBias + kSignificandBits - 1;
// Extra low bits kept while adding, enough for one correct rounding.
constexpr int kGuardBits = 64;

// A value as sign, significand (0 or 2^39..2^40-1) and the exponent of its lowest bit.
struct Unpacked {
  bool negative = false;
  std::uint64_t significand = 0;
  int lsb = 0;
};

Unpacked Unpack(Real48 x) {
  Unpacked u;
  // An exponent byte of 0 means zero whatever the other bytes hold, so the sign is dropped as
  // well.
  if (x.bytes[0] == 0) return u;
  std::uint64_t fraction = x.bytes[5] & 0x7Fu;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | x.bytes[i];
  u.negative = (x.bytes[5] & 0x80u) != 0;
  // Puts back the leading 1 that is not stored. For kReal48One this gives 2^39 with lsb 129 - 168
  // = -39, which is 1.
  u.significand = fraction | (std::uint64_t{1} << (kSignificandBits - 1));
  u.lsb = x.bytes[0] - kLsbBias;
  return u;
}

int BitLength(U128 v) {
  int bits = 0;
  for (; v != 0; v >>= 1) ++bits;
  return bits;
}

Real48 Largest(bool negative) {
  Real48 x = kReal48Max;
  if (negative) x.bytes[5] |= 0x80u;
  return x;
}

// Rounds magnitude * 2^lsb (plus less than one unit of its lowest bit when
// `sticky`) to the format; nullopt when it is too large for it. Callers keep
// at least one bit below the rounding position whenever `sticky` is set.
std::optional<Real48> RoundExact(bool negative, U128 magnitude, int lsb, bool sticky) {
  if (magnitude == 0) return kReal48Zero;
  const int length = BitLength(magnitude);
  std::uint64_t significand = 0;
  if (length > kSignificandBits) {
    const int shift = length - kSignificandBits;
    significand = static_cast<std::uint64_t>(magnitude >> shift);
    const U128 rest = magnitude & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    // An exact half goes to the even neighbour, but with sticky set the value lies above the half
    // and must go up.
    const bool up = rest > half || (rest == half && (sticky || (significand & 1u) != 0));
    lsb += shift;
    // Rounding up forty 1 bits gives 2^40, one bit too long, so it is halved and the exponent
    // raised.
    if (up && ++significand == (std::uint64_t{1} << kSignificandBits)) {
      significand >>= 1;
      ++lsb;
    }
  } else {
    significand = static_cast<std::uint64_t>(magnitude) << (kSignificandBits - length);
    lsb -= kSignificandBits - length;
  }
  // Taken after rounding, since the carry above can push a value over the top of the range.
  const int exponent = lsb + kLsbBias;
  if (exponent > kMaxExponent) return std::nullopt;
  if (exponent < 1) return kReal48Zero;
  Real48 x;
  x.bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 1; i <= 4; ++i) x.bytes[i] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
  // The mask removes the leading 1 at bit 39, and the sign takes its place in the byte.
  x.bytes[5] = static_cast<std::uint8_t>(((significand >> 32) & 0x7Fu) | (negative ? 0x80u : 0u));
  return x;
}

Real48 RoundPack(bool negative, U128 magnitude, int lsb, bool sticky) {
  return RoundExact(negative, magnitude, lsb, sticky).value_or(Largest(negative));
}

int CompareMagnitude(const Unpacked& a, const Unpacked& b) {
  if (a.significand == 0 || b.significand == 0) {
    return (a.significand != 0) - (b.significand != 0);
  }
  // Nonzero significands always have their top bit set, so the larger exponent alone decides. This
  // would not hold for unnormalised values.
  if (a.lsb != b.lsb) return a.lsb < b.lsb ? -1 : 1;
  if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
  return 0;
}

Real48 Add(Unpacked a, Unpacked b) {
  // With the larger magnitude in a, the subtraction below cannot go negative and the result has
  // a's sign. Equal magnitudes of opposite sign give 0.
  if (CompareMagnitude(a, b) < 0) std::swap(a, b);
  if (b.significand == 0) return RoundPack(a.negative, a.significand, a.lsb, false);
  const U128 big = U128{a.significand} << kGuardBits;
  const int distance = a.lsb - b.lsb;
  U128 small = 0;
  bool sticky = false;
  // The shifted significand has at most 104 bits, so from a distance of 104 on nothing of it is
  // left but the sticky flag. The test also keeps the shift below 128.
  if (distance < 128 - kGuardBits + kSignificandBits) {
    const U128 shifted = U128{b.significand} << kGuardBits;
    small = shifted >> distance;
    sticky = (small << distance) != shifted;
  } else {
    sticky = true;
  }
  const int lsb = a.lsb - kGuardBits;
  if (a.negative == b.negative) return RoundPack(a.negative, big + small, lsb, sticky);
  // With bits lost from the smaller operand the exact difference lies just
  // below big - small: one unit lower, plus the sticky remainder.
  return RoundPack(a.negative, big - small - (sticky ? 1 : 0), lsb, sticky);
}

}  // namespace

bool IsZero(Real48 x) { return x.bytes[0] == 0; }
bool IsNegative(Real48 x) { return !IsZero(x) && (x.bytes[5] & 0x80u) != 0; }

Real48 operator-(Real48 x) {
  // Flipping the sign bit of a zero would only make another encoding of zero, so the plain one is
  // returned.
  if (IsZero(x)) return kReal48Zero;
  x.bytes[5] ^= 0x80u;
  return x;
}

Real48 operator+(Real48 a, Real48 b) { return Add(Unpack(a), Unpack(b)); }
Real48 operator-(Real48 a, Real48 b) { return Add(Unpack(a), Unpack(-b)); }

Real48 operator*(Real48 a, Real48 b) {
  const Unpacked x = Unpack(a), y = Unpack(b);
  if (x.significand == 0 || y.significand == 0) return kReal48Zero;
  return RoundPack(x.negative != y.negative, U128{x.significand} * y.significand, x.lsb + y.lsb,
                   false);
}

Real48 operator/(Real48 a, Real48 b) {
  const Unpacked x = Unpack(a), y = Unpack(b);
  if (x.significand == 0) return kReal48Zero;
  if (y.significand == 0) return Largest(x.negative);
  constexpr int kQuotientShift = 2 * kSignificandBits;
  // The shift leaves a quotient of at least 79 bits, well above the 40 kept, so the remainder
  // matters only as sticky.
  const U128 dividend = U128{x.significand} << kQuotientShift;
  const U128 quotient = dividend / y.significand;
  return RoundPack(x.negative != y.negative, quotient, x.lsb - kQuotientShift - y.lsb,
                   quotient * y.significand != dividend);
}

std::strong_ordering operator<=>(Real48 a, Real48 b) {
  const Unpacked x = Unpack(a), y = Unpack(b);
  const int sx = x.significand == 0 ? 0 : (x.negative ? -1 : 1);
  const int sy = y.significand == 0 ? 0 : (y.negative ? -1 : 1);
  if (sx != sy) return sx <=> sy;
  const int magnitude = CompareMagnitude(x, y);
  // Among negative values the larger magnitude is the smaller number, hence the reversed sign.
  return (sx < 0 ? -magnitude : magnitude) <=> 0;
}

bool operator==(Real48 a, Real48 b) { return (a <=> b) == 0; }

Real48 Real48FromInt(std::int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned 128 bits also works for the smallest int64, whose magnitude 2^63 has no
  // positive int64.
  const U128 magnitude = negative ? U128{0} - static_cast<U128>(value) : static_cast<U128>(value);
  return RoundPack(negative, magnitude, 0, false);
}

std::optional<std::int64_t> Round(Real48 x) {
  const Unpacked u = Unpack(x);
  if (u.significand == 0) return 0;
  // Stays 0 when lsb is below -40, because the value is then less than one half.
  U128 magnitude = 0;
  if (u.lsb >= 0) {
    if (u.lsb > 63) return std::nullopt;
    magnitude = U128{u.significand} << u.lsb;
  } else if (-u.lsb <= kSignificandBits) {
    const int shift = -u.lsb;
    // Adding half a unit before the shift rounds halves up in magnitude: 2.5 has lsb -38, and
    // adding 2^37 makes the result 3.
    magnitude = (U128{u.significand} + (U128{1} << (shift - 1))) >> shift;
  }
  constexpr U128 kLimit = U128{1} << 63;
  // The negative side reaches one further: -2^63 fits into 64 bits, 2^63 does not.
  if (magnitude > kLimit || (magnitude == kLimit && !u.negative)) return std::nullopt;
  return u.negative ? static_cast<std::int64_t>(U128{0} - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

long double ToLongDouble(Real48 x) {
  const Unpacked u = Unpack(x);
  const long double magnitude = std::ldexp(static_cast<long double>(u.significand), u.lsb);
  return u.negative ? -magnitude : magnitude;
}

Real48 Real48FromLongDouble(long double x) {
  static_assert(std::numeric_limits<long double>::radix == 2, "a binary long double");
  if (std::isnan(x) || x == 0) return kReal48Zero;
  const bool negative = std::signbit(x);
  if (std::isinf(x)) return Largest(negative);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  // The top 64 bits, and whether a wider long double (the browser's) has more.
  const long double scaled = std::ldexp(fraction, 64);
  const auto significand = static_cast<std::uint64_t>(scaled);
  return RoundPack(negative, significand, exponent - 64,
                   scaled != static_cast<long double>(significand));
}

std::optional<Real48> ParseReal48(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  BigNum numerator;
  BigNum denominator{1};
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      numerator.MulAdd(10, static_cast<std::uint32_t>(c - '0'));
      // Digits after the point scale the denominator too, so "12.5" is held exactly as 125/10.
      if (point) denominator.MulAdd(10, 0);
    } else {
      return std::nullopt;
    }
  }
  if (numerator.IsZero()) return kReal48Zero;
  // Scale so that the quotient has 41 or 42 bits: one correct rounding
  // needs a bit below the significand and whether anything remains.
  const int scale = kSignificandBits + 1 - (numerator.BitLength() - denominator.BitLength());
  if (scale >= 0) {
    numerator.ShiftLeft(scale);
  } else {
    denominator.ShiftLeft(-scale);
  }
  std::uint64_t quotient = 0;
  // The divisor shifted to each quotient bit in turn, from the top one down.
  BigNum step = denominator;
  step.ShiftLeft(kSignificandBits + 2);
  // Binary long division: each step that fits is subtracted and sets its bit. What stays in
  // numerator is the remainder, which serves as sticky below.
  for (int bit = kSignificandBits + 2; bit >= 0; --bit) {
    if (Compare(numerator, step) >= 0) {
      numerator.Subtract(step);
      quotient |= std::uint64_t{1} << bit;
    }
    step.ShiftRight(1);
  }
  return RoundExact(false, quotient, -scale, !numerator.IsZero());
}

std::string FixedText(Real48 x, int width, int decimals) {
  decimals = std::max(decimals, 0);
  const Unpacked u = Unpack(x);
  BigNum scaled{u.significand};
  for (int i = 0; i < decimals; ++i) scaled.MulAdd(10, 0);
  if (u.lsb >= 0) {
    scaled.ShiftLeft(u.lsb);
  } else {
    // This bit is worth one half and must be read before the shift discards it. With two decimals,
    // 0.125 becomes 12.5, the bit is set, and the result is 0.13.
    const bool up = scaled.TestBit(-u.lsb - 1);
    scaled.ShiftRight(-u.lsb);
    if (up) scaled.MulAdd(1, 1);
  }
  std::string digits = scaled.ToDecimal();
  if (decimals > 0) {
    const auto places = static_cast<std::size_t>(decimals);
    // Ensures a digit before the point: 0.05 has the digits "5", which become "005" and then
    // "0.05".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
  }
  // Tested after rounding, so that -0.001 with two decimals shows as 0.00.
  if (u.negative && !scaled.IsZero()) digits.insert(0, 1, '-');
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace calc
