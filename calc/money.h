// The one form in which the calculator shows an amount: two decimals,
// right-aligned, with a comma between each group of three integer digits.
#pragma once

#include <string>
#include <string_view>

#include "calc/real48.h"

namespace calc {

// Shown instead of a number whose text would not fit the calculator's layouts:
// an amount of 10^15 or more (after rounding to cents) or a whole-number
// ratio beyond 16 bits. It is as wide as an ordinary amount.
inline constexpr std::string_view kOutOfRangeText = "<Out of range>";

// Amounts up to 999,999,999.99 come out 14 characters long; larger ones grow
// to the left.
std::string FormatMoney(Real48 amount);
// FormatMoney for a place of `width` columns: kOutOfRangeText where the
// amount's text would be wider.
std::string FormatMoneyWithin(Real48 amount, std::size_t width);

}  // namespace calc
