/*
 * Turns a Real48 into the text of an amount, with fallback text where it would be too long.
 */
#include "calc/money.h"

namespace calc {
namespace {

constexpr int kFixedWidth = 12;
constexpr int kDecimals = 2;
constexpr std::size_t kMaxIntegerDigits = 15;

}  // namespace

std::string FormatMoney(Real48 amount) {
  std::string s = FixedText(amount, kFixedWidth, kDecimals);
  const std::size_t first_digit = s.find_first_of("0123456789");
  if (s.size() - kDecimals - 1 - first_digit > kMaxIntegerDigits) {
    return std::string{kOutOfRangeText};
  }
  // Positions count from 1; i stands on the last digit before the point.
  for (std::size_t i = s.size() - 3; i > 3;) {
    i -= 3;
    const char c = s[i - 1];
    if (c == ' ' || c == '-') {
      s.insert(0, 1, ' ');
    } else {
      s.insert(i, 1, ',');
    }
  }
  return s;
}

std::string FormatMoneyWithin(Real48 amount, std::size_t width) {
  std::string s = FormatMoney(amount);
  return s.size() <= width ? s : std::string{kOutOfRangeText};
}

}  // namespace calc
