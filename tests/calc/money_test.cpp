/*
 * Checks the text of money amounts: thousands separators, two decimals and left padding to 14
 * columns, so 1234.56 gets six spaces before its eight characters. Longer amounts keep their
 * digits until 1,000,000,000,000,000, where a fixed text replaces the number in either sign.
 */
#include "calc/money.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

TEST(FormatMoney, Examples) {
  struct Case {
    std::string_view value;
    bool negate;
    std::string_view text;
  };
  const Case cases[] = {
      {"0", false, "          0.00"},
      {"0.004", false, "          0.00"},
      {"1000", false, "      1,000.00"},
      {"1234.56", false, "      1,234.56"},
      {"1234.56", true, "     -1,234.56"},
      {"999999999.99", false, "999,999,999.99"},
      {"999999999.99", true, " -999,999,999.99"},
      {"99999999.99", true, "-99,999,999.99"},
      {"12345678901.23", false, "12,345,678,901.23"},
      {"12345678901.23", true, "-12,345,678,901.23"},
      {"0.5", true, "         -0.50"},
      {"123", false, "        123.00"},
      {"900000000000000", false, "900,000,000,000,000.00"},
      {"1000000000000000", false, "<Out of range>"},
      {"1000000000000000", true, "<Out of range>"},
  };
  for (const Case& c : cases) {
    Real48 x = ParseReal48(c.value).value();
    // ParseReal48 rejects a minus sign, so negative amounts are made by negating the parsed value.
    if (c.negate) x = -x;
    EXPECT_EQ(FormatMoney(x), c.text) << (c.negate ? "-" : "") << c.value;
  }
  EXPECT_EQ(FormatMoney(kReal48Max), kOutOfRangeText);
}

}  // namespace
}  // namespace calc
