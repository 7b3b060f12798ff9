/*
 * Checks the six-byte floating-point type down to its bytes: reading decimals, converting to and
 * from long double and integers, arithmetic, comparison and printing. Expected values come from
 * hand-written tables and, for random operands, from long double arithmetic rounded once to 40
 * significant bits. Bytes are compared where the exact encoding matters, because operator== treats
 * differently encoded zeros as equal. The random generators have fixed seeds, so a failure repeats
 * on the next run.
 */
#include "calc/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace calc {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

// For literals known to be valid: value() throws on text the reader rejects. Negative values are
// written as -R("2"), since the reader takes no sign.
Real48 R(std::string_view text) { return ParseReal48(text).value(); }

// The first byte is the exponent, 0x81 for values from 1 up to 2; the last holds the sign in its
// top bit and the leading fraction bits below. The leading 1 is not stored. For example, 100 is 64
// * 1.5625: exponent 0x81 + 6 = 0x87, and 0.5625 * 128 = 72 = 0x48.
TEST(Real48, ByteLayoutOfDecimalValues) {
  struct Case {
    std::string_view text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"0", {0, 0, 0, 0, 0, 0}},
      {"1", {0x81, 0, 0, 0, 0, 0}},
      {"0.5", {0x80, 0, 0, 0, 0, 0}},
      {"100", {0x87, 0, 0, 0, 0, 0x48}},
      {"1000000000", {0x9E, 0, 0, 0x28, 0x6B, 0x6E}},
      {"999999999.99", {0x9E, 0xF6, 0xFF, 0x27, 0x6B, 0x6E}},
      {"1.276", {0x81, 0xD9, 0xCE, 0xF7, 0x53, 0x23}},
      {"3.87", {0x82, 0xE1, 0x7A, 0x14, 0xAE, 0x77}},
      // Exactly 1 + 2^-40 + 2^-70: a double holds only 1 + 2^-40, a tie that
      // would round down to 1; the value itself rounds up.
      {"1.0000000000009094947026199611851693394015683225006796419620513916015625",
       {0x81, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(R(c.text).bytes, c.bytes) << c.text;
}

// Leading spaces and zeros are accepted, and digits may be absent on either side of the point. A
// number too large is refused, whereas Real48FromLongDouble cuts it to the largest value.
TEST(Real48, DecimalReaderForms) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> value;  // as FixedText with 2 decimals
  };
  const Case cases[] = {
      {"12.", "12.00"},
      {".5", "0.50"},
      {".", "0.00"},
      {"   7", "7.00"},
      {"0001.50", "1.50"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-5", std::nullopt},
      {"1 ", std::nullopt},
      {"1e5", std::nullopt},
      {"1,000", std::nullopt},
      {"1000000000000000000000000000000000000000", std::nullopt},  // beyond the largest value
  };
  for (const Case& c : cases) {
    const std::optional<Real48> got = ParseReal48(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    // The ASSERT above has ended the test if just one side holds a value, so c.value can be
    // dereferenced here.
    if (got) {
      EXPECT_EQ(FixedText(*got, 0, 2), *c.value) << c.text;
    }
  }
}

TEST(Real48, LongDoubleConversionRoundsToNearestEven) {
  struct Case {
    long double value;
    Bytes bytes;
  };
  // The step between neighbouring values from 1 up to 2, as 39 fraction bits are stored; half of
  // it is an exact tie.
  const long double ulp = std::ldexp(1.0L, -39);
  const Case cases[] = {
      {1.0L + ulp / 2, {0x81, 0, 0, 0, 0, 0}},                          // tie, even below
      {1.0L + 3 * ulp / 2, {0x81, 2, 0, 0, 0, 0}},                      // tie, even above
      {1.0L + ulp / 2 + std::ldexp(1.0L, -60), {0x81, 1, 0, 0, 0, 0}},  // past the tie
      {-2.0L + ulp, {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {-2.0L + ulp / 4, {0x82, 0, 0, 0, 0, 0x80}},  // carry into the exponent
      {2.0L - ulp / 4, {0x82, 0, 0, 0, 0, 0}},
      {std::ldexp(1.0L, 200), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},  // too large
      {std::ldexp(1.0L, -200), {0, 0, 0, 0, 0, 0}},                   // too small
  };
  for (const Case& c : cases) EXPECT_EQ(Real48FromLongDouble(c.value).bytes, c.bytes);

  std::mt19937_64 random{7};
  for (int i = 0; i < 1000; ++i) {
    Real48 x;
    for (auto& b : x.bytes) b = static_cast<std::uint8_t>(random());
    // Many byte patterns mean zero, so their bytes would not survive the round trip.
    if (IsZero(x)) continue;
    EXPECT_EQ(Real48FromLongDouble(ToLongDouble(x)).bytes, x.bytes);
    // The smallest exponent gives 2^-128 and its last fraction bit 2^-167, so 200 decimals write
    // any value exactly. The sign is dropped because the reader refuses it.
    EXPECT_EQ(ParseReal48(FixedText(x < kReal48Zero ? -x : x, 0, 200)).value().bytes,
              (x < kReal48Zero ? -x : x).bytes);
  }
}

// Oracle: with operands whose exact result fits the 64 bits of a long double,
// rounding that result once is the correct answer.
TEST(Real48, ArithmeticMatchesSingleRoundingOfExactResult) {
  std::mt19937_64 random{11};
  auto make = [&](int exponent) {
    Real48 x;
    for (auto& b : x.bytes) b = static_cast<std::uint8_t>(random());
    x.bytes[0] = static_cast<std::uint8_t>(exponent);
    return x;
  };
  for (int i = 0; i < 5000; ++i) {
    const int e = 100 + static_cast<int>(random() % 60);
    // An exponent at most 23 lower spreads two 40-bit significands over 63 bits; a carry makes 64,
    // which still fits the long double exactly.
    const Real48 a = make(e), b = make(e - static_cast<int>(random() % 24));
    EXPECT_EQ((a + b).bytes, Real48FromLongDouble(ToLongDouble(a) + ToLongDouble(b)).bytes);
    EXPECT_EQ((a - b).bytes, Real48FromLongDouble(ToLongDouble(a) - ToLongDouble(b)).bytes);
    // At most 1,000,000 in size, so k needs 20 bits and the product at most 60. The cast comes
    // before the subtraction to keep it signed.
    const Real48 k = Real48FromInt(static_cast<std::int64_t>(random() % 2000000) - 1000000);
    EXPECT_EQ((a * k).bytes, Real48FromLongDouble(ToLongDouble(a) * ToLongDouble(k)).bytes);
  }
}

TEST(Real48, ArithmeticEdges) {
  const Real48 one = kReal48One;
  const Real48 tiny = Real48FromLongDouble(std::ldexp(1.0L, -100));
  EXPECT_EQ((one - tiny).bytes, one.bytes);
  EXPECT_EQ((tiny - one).bytes, (-one).bytes);
  EXPECT_EQ((one - one).bytes, kReal48Zero.bytes);
  // One third repeats the bits 10 without end; the cut falls before a 1, so the last byte rounds
  // up from 0xAA to 0xAB.
  EXPECT_EQ((R("1") / R("3")).bytes, (Bytes{0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}));
  EXPECT_EQ((-R("2") / R("3")).bytes, (Bytes{0x80, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(FixedText(R("100") / R("300"), 4, 2), "0.33");
  // Overflow stops at the largest value with its sign, and underflow gives zero. Dividing 5 by
  // zero also gives the largest value, but zero by zero gives zero.
  EXPECT_EQ((kReal48Max + kReal48Max).bytes, kReal48Max.bytes);
  EXPECT_EQ((-kReal48Max * R("2")).bytes, (-kReal48Max).bytes);
  EXPECT_EQ((tiny * tiny).bytes, kReal48Zero.bytes);
  EXPECT_EQ((R("5") / kReal48Zero).bytes, kReal48Max.bytes);
  EXPECT_EQ((kReal48Zero / kReal48Zero).bytes, kReal48Zero.bytes);
  EXPECT_EQ((R("10000") * R("1.276")), R("12760"));
}

TEST(Real48, ComparisonTreatsEveryZeroAlike) {
  // A zero exponent byte makes the value zero whatever the other bytes hold, even with the sign
  // bit set.
  const Real48 negative_zero{{0, 1, 2, 3, 4, 0x85}};
  EXPECT_EQ(negative_zero, kReal48Zero);
  EXPECT_FALSE(IsNegative(negative_zero));
  EXPECT_LT(-R("2"), -R("1"));
  EXPECT_LT(-R("1"), kReal48Zero);
  EXPECT_LT(R("0.5"), R("1"));
  EXPECT_GT(R("1000000000"), R("999999999.99"));
  EXPECT_EQ((-kReal48Zero).bytes, kReal48Zero.bytes);
}

// Halves go away from zero, and a result outside int64 gives no value: -2^63 still fits, 2^63 does
// not.
TEST(Real48, RoundingToIntegers) {
  struct Case {
    long double value;
    std::optional<std::int64_t> rounded;
  };
  const Case cases[] = {
      {2.5L, 3},
      {-2.5L, -3},
      {0.4999L, 0},
      {-0.5L, -1},
      {std::ldexp(1.0L, -60), 0},
      {std::ldexp(1.0L, 62), std::int64_t{1} << 62},
      {-std::ldexp(1.0L, 63), std::numeric_limits<std::int64_t>::min()},
      {std::ldexp(1.0L, 63), std::nullopt},
      {std::ldexp(1.0L, 100), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(Real48FromLongDouble(c.value)), c.rounded);
  EXPECT_EQ(Real48FromInt(-7), -R("7"));
  EXPECT_EQ(Real48FromInt(std::numeric_limits<std::int64_t>::min()),
            Real48FromLongDouble(-std::ldexp(1.0L, 63)));
}

// The width is a minimum, so 12345678901.23 keeps its 14 characters in a width of 12. A negative
// value that rounds to zero loses its minus sign.
TEST(Real48, FixedTextRoundsTheExactValueHalfAwayFromZero) {
  struct Case {
    std::string_view value;
    bool negate;
    int width, decimals;
    std::string_view text;
  };
  const Case cases[] = {
      {"0.125", false, 0, 2, "0.13"},
      {"0.125", true, 0, 2, "-0.13"},
      {"2.5", true, 0, 0, "-3"},
      {"0.004", false, 12, 2, "        0.00"},
      {"0.001", true, 0, 2, "0.00"},
      {"1000000000", false, 0, 2, "1000000000.00"},
      {"999999999.99", false, 0, 9, "999999999.990234375"},
      {"12345678901.23", false, 12, 2, "12345678901.23"},
      {"0.05", false, 4, 2, "0.05"},
  };
  for (const Case& c : cases) {
    const Real48 x = c.negate ? -R(c.value) : R(c.value);
    EXPECT_EQ(FixedText(x, c.width, c.decimals), c.text) << c.value;
  }
}

}  // namespace
}  // namespace calc
