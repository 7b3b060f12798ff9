/*
 * Writes the analysis as lines of text into the caller's buffer, working out its figures from the
 * entry groups on the way. BuildAnalysis sets the order of the sections and puts the page breaks
 * of the report between them. The sections read the groups through Group or ComputeTotals, change
 * none of them and pass nothing to one another. A total too large for the money format is
 * recognised by its formatted text; such a figure leads to an out-of-range text or a section left
 * out, not to advice.
 */
#include "calc/analysis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/document.h"
#include "calc/groups.h"
#include "calc/money.h"
#include "textui/frame.h"
#include "textui/strings.h"

namespace calc {
namespace {

using textui::AppendBlankLines;
using textui::AppendLine;
using textui::TextBuffer;

constexpr std::string_view kInfinityText = "<Infinity>";
constexpr int kRatioWidth = 4;
constexpr int kRatioDecimals = 2;

// The ends count characters from the start of the row, without the blank put before it when it is
// written.
struct TableColumns {
  std::array<int, 3> ends;  // the column in which each amount ends
  int separator_width;
};
// Each amount needs a blank before it, so the first column has room for 23 - 8 - 1 = 14 characters
// after the eight of the year label, and each later one for 15 - 1 = 14.
constexpr std::array<int, 3> kNarrowColumns = {23, 38, 53};
// Room for 22, 16 and 16 characters.
constexpr std::array<int, 3> kWideColumns = {31, 48, 65};
constexpr int kWideSeparatorWidth = 67;
// The separators are this much narrower than the work area.
constexpr int kWorkAreaMargin = 7;

// (1 + rate)^years rounded to three decimals, by years (5, 10, 20) and rate (5, 7, 9 %).
constexpr std::string_view kYearLabels[] = {" 5 years", "10 years", "20 years"};
constexpr std::string_view kRateLabels[] = {"5 %", "7 %", "9 %"};
// The first index is the years, the second the rate: 10 years at 7 % is 1.967, so 10,000 grows to
// 19,670.
constexpr std::string_view kGrowthFactors[3][3] = {
    {"1.276", "1.403", "1.539"},
    {"1.629", "1.967", "2.367"},
    {"2.653", "3.87", "5.604"},
};

constexpr int kAgeMargin = 5;
constexpr std::int64_t kLowestAdvisedAge = 5;
constexpr std::int64_t kHighestAdvisedAge = 100;

// A text that does not parse gives zero without notice, so a mistyped literal would show up only
// as a wrong amount.
Real48 Constant(std::string_view text) { return ParseReal48(text).value_or(kReal48Zero); }

std::string Heading(std::string_view text) {
  return std::string{kCentre} + kEmphasis + std::string{text};
}
std::string Highlighted(std::string_view text) {
  return std::string{kCentre} + kHighlight + std::string{text};
}
// The width counts the leading blank: 67 gives a blank and 66 dashes. The bound of 0 keeps a very
// narrow work area from turning a negative count into a huge unsigned one.
std::string Separator(int width) {
  return Highlighted(" " + std::string(static_cast<std::size_t>(std::max(width - 1, 0)), '-'));
}

std::string PadTo(std::string text, int length) {
  return std::string{textui::PadRight(text, std::max(length, 0)).view()};
}

void AppendLines(TextBuffer& buffer, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) AppendLine(buffer, line);
}

void HowYouStand(TextBuffer& buffer, const Totals& t, int width) {
  const bool known = NetWorthKnown(t);
  AppendLine(buffer, "");
  AppendLine(buffer, Heading("How You Stand"));
  AppendBlankLines(buffer, 2);
  AppendLine(buffer, "  Here is how your figures stack up, based on the data you entered.");
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  AppendLine(buffer, "");
  AppendLine(buffer, Highlighted("Your total assets are:      $" + FormatMoney(t.assets)));
  AppendLine(buffer, "");
  AppendLine(buffer, Highlighted("Your total liabilities are: $" + FormatMoney(t.liabilities)));
  AppendLine(buffer, "");
  AppendLine(buffer, Highlighted("Your net worth, then, is:   $" + NetWorthText(t)));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  // Tested first, because the sign of a net worth that is not known says nothing.
  if (!known) {
    AppendLine(buffer, "Your figures are too large to tell what your net worth is.");
  } else if (IsNegative(t.net_worth)) {
    AppendLine(buffer, "Your net worth is negative; this means you owe more than you own!");
  } else if (IsZero(t.net_worth)) {
    AppendLine(buffer, "Your net worth is zero; your debts exactly balance your assets.");
  } else {
    AppendLine(buffer, "Your net worth is positive; this means you own more than you owe.");
    AppendLine(buffer, "Good!");
  }
  AppendLine(buffer, "");
  AppendLines(buffer, {"Your net worth should increase over time.  A 5%-10% increase per",
                       "year is considered normal."});
  AppendLine(buffer, "");
  AppendLines(buffer, {"Let's next look at your \"quick ratio.\"  This is the ratio of",
                       "your cash to short-term debt, and it measures your liquidity.  In",
                       "other words, could you pay off your short term debt quickly if",
                       "you had to do so?"});
  AppendBlankLines(buffer, 2);
}

// A total within the amounts' range; one beyond it may have been cut to the
// largest value, and a ratio of it would be no figure.
bool Fits(Real48 total) { return FormatMoney(total) != kOutOfRangeText; }

std::string RatioText(Real48 q) {
  // InfinityRatio is an ordinary number of the format, so it has to be caught before the steps
  // below would treat it as one.
  if (q == InfinityRatio) return std::string{kInfinityText};
  const std::string money = FormatMoney(q);
  if (money == kOutOfRangeText) return money;
  return FixedText(q, kRatioWidth, kRatioDecimals);
}

void QuickRatio(TextBuffer& buffer, int width) {
  const Real48 cash = Group(CashGroup).total();
  const Real48 short_term = Group(ShortTermGroup).total();
  // Without short-term debt there is nothing to divide by: no cash either counts as 1, some cash
  // as InfinityRatio. Both pass the test below, while 500 of cash over 2,000 of debt gives 0.25
  // and the advice.
  Real48 q = kReal48One;
  if (!IsZero(short_term)) {
    q = cash / short_term;
  } else if (!IsZero(cash)) {
    q = InfinityRatio;
  }
  AppendLine(buffer, Heading("Your Quick Ratio"));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  AppendLine(buffer, "");
  // The totals are checked, not just the quotient, since two totals cut to the same limit would
  // give a plausible 1.
  const bool known = Fits(cash) && Fits(short_term);
  AppendLine(buffer, Highlighted("Your \"quick ratio\" is:      " +
                                 (known ? RatioText(q) : std::string{kOutOfRangeText})));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  AppendLine(buffer, "");
  if (!known) {
    return;  // no advice from a ratio that is not shown
  }
  if (q < kReal48One) {
    AppendLines(buffer, {"You should consider increasing your cash reserves or decreasing",
                         "your debt. Many financial advisors suggest you keep enough cash",
                         "equivalent to pay off your short term debt."});
  } else {
    AppendLines(buffer,
                {"You have an adequate amount of cash reserves to pay off your",
                 "short term liabilities.  Congratulations!  You have passed the", "acid test!"});
  }
}

// Half of a text's length, rounded half away from zero.
int HalfLength(const std::string& text) { return static_cast<int>((text.size() + 1) / 2); }

// True when every amount of the table fits its column with a blank before it.
bool TableFits(const std::string (&amounts)[3][3], const TableColumns& columns) {
  for (int y = 0; y < 3; ++y) {
    int start = static_cast<int>(kYearLabels[y].size());
    for (int r = 0; r < 3; ++r) {
      if (static_cast<int>(amounts[y][r].size()) > columns.ends[r] - start - 1) return false;
      // The next amount has to clear the column's end, where this one stops whatever its length.
      start = columns.ends[r];
    }
  }
  return true;
}

void Projection(TextBuffer& buffer, const TableColumns& columns) {
  const Totals totals = ComputeTotals();
  // Without a known net worth of zero or more nothing is written, not even the heading; zero
  // itself gives a table of zeros.
  if (!NetWorthKnown(totals) || IsNegative(totals.net_worth)) return;
  std::string amounts[3][3];
  for (int y = 0; y < 3; ++y) {
    for (int r = 0; r < 3; ++r)
      amounts[y][r] = FormatMoney(totals.net_worth * Constant(kGrowthFactors[y][r]));
  }
  AppendLine(buffer, "");
  AppendLine(buffer, Heading("Projected Ledgerly"));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(columns.separator_width));
  if (TableFits(amounts, columns)) {
    std::string heading;
    for (int r = 0; r < 3; ++r) {
      // Centres the rate over the column's 20-year amount, the largest as the factors grow with
      // the years. With nine characters ending at 31, half is 5 and the label starts after 26.
      heading =
          PadTo(heading, columns.ends[r] - HalfLength(amounts[2][r])) + std::string{kRateLabels[r]};
    }
    AppendLine(buffer, Highlighted(" " + heading));
    for (int y = 0; y < 3; ++y) {
      std::string row{kYearLabels[y]};
      for (int r = 0; r < 3; ++r) {
        // Right-aligned by padding the row to the column's end less the amount's length: 12
        // characters ending at 23 start after 11. TableFits has made sure that a blank is left
        // before them.
        row = PadTo(row, columns.ends[r] - static_cast<int>(amounts[y][r].size())) + amounts[y][r];
      }
      AppendLine(buffer, Highlighted(" " + row));
    }
  } else {
    // Amounts too wide for the columns stand one to a line, in full, ending
    // where the table's last column ends.
    for (int y = 0; y < 3; ++y) {
      for (int r = 0; r < 3; ++r) {
        const std::string label =
            std::string{kYearLabels[y]} + " at " + std::string{kRateLabels[r]} + ":";
        // The label takes 16 characters, so the amount starts after 17 at the earliest. In both
        // tables the amount ends with the last column unless it is too long for that; the narrow
        // one leaves it 53 - 17 = 36 characters.
        const int start = std::max(columns.ends[2] - static_cast<int>(amounts[y][r].size()),
                                   static_cast<int>(label.size()) + 1);
        AppendLine(buffer, Highlighted(" " + PadTo(label, start) + amounts[y][r]));
      }
    }
  }
  AppendLine(buffer, Separator(columns.separator_width));
  AppendBlankLines(buffer, 2);
  AppendLines(buffer, {"The table above indicates a projected net worth based on",
                       "information given for current net worth.  The net worth estimate",
                       "is based on the number of years into the future at the various",
                       "growth rates shown."});
}

void FixedAssetRatio(TextBuffer& buffer, int width) {
  const CategoryGroup& property = Group(PropertyGroup);
  // The sum that the fixed assets are measured against. Of the property group only three entries
  // count towards it.
  Real48 d = Group(CashGroup).total() + Group(FixedGroup).total();
  d = d + property.entries[kRentalPropertyEntry].value;
  d = d + property.entries[kCollectiblesEntry].value;
  d = d + property.entries[kRawLandEntry].value;
  d = d + Group(EquityGroup).total();
  // Avoids a division by zero when nothing is entered; the ratio is then 0 / 1 = 0.
  if (d <= kReal48Zero) d = kReal48One;
  const Real48 hundred = Real48FromInt(100);
  const Real48 ratio = Group(FixedGroup).total() / d * hundred;

  // A ratio beyond 16 bits, or of totals beyond range, is shown as out of
  // range, and no advice by age is built from it.
  constexpr std::int64_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int16_t>::max();
  const std::optional<std::int64_t> rounded = Round(ratio);
  const bool in_range = Fits(Group(FixedGroup).total()) && Fits(d) && rounded && *rounded >= kLow &&
                        *rounded <= kHigh;
  const Real48 margin = Real48FromInt(kAgeMargin);
  // Both ages are used only when in_range holds. Fixed assets of 40,000 in a sum of 100,000 give
  // 40, so the advice names 35 and 45.
  const std::int64_t lower = Round(ratio - margin).value_or(0);
  // Capped, so a ratio of 98 gives 100 and not 103.
  const std::int64_t upper = std::min(Round(ratio + margin).value_or(0), kHighestAdvisedAge);

  AppendLine(buffer, "");
  AppendLine(buffer, Heading("Fixed Assets Ratio"));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  AppendLine(buffer, "");
  AppendLine(buffer,
             Highlighted("Your fixed asset ratio is: " +
                         (in_range ? std::to_string(*rounded) : std::string{kOutOfRangeText})));
  AppendLine(buffer, "");
  AppendLine(buffer, Separator(width));
  AppendLine(buffer, "");
  // A ratio of 10 gives an age of 5 and leaves this advice out; 11 gives 6 and brings it in.
  if (in_range && lower > kLowestAdvisedAge) {
    AppendLine(buffer,
               "If your age is less than " + std::to_string(lower) + ", you may wish to decrease");
    AppendLine(buffer, "your fixed assets.");
  }
  if (in_range) {
    AppendLine(buffer, "If your age is greater than " + std::to_string(upper) +
                           ", you may wish to increase your");
    AppendLine(buffer, "fixed assets. Otherwise, your portfolio is probably correct.");
  }
  AppendLine(buffer, "");
  AppendLines(buffer, {"Fixed Asset Ratio is used as a guideline to show how much a",
                       "person should have invested in fixed assets.  The ratio shows",
                       "whether a person has too much or too little invested in fixed",
                       "assets compared to his other investments. More fixed assets are",
                       "needed as a person gets older as fixed assets are more stable and",
                       "a person's ability to make up for lost investments decreases as",
                       "one gets older."});
  AppendLine(buffer, "");
}

}  // namespace

void BuildAnalysis(TextBuffer& buffer, bool report, bool narrow) {
  const textui::Rect& work = textui::Frame().WorkArea;
  // A work area from 1 to 80 gives 79 - 7 = 72.
  const int separator_width = work.right - work.left - kWorkAreaMargin;
  if (report) {
    AppendLine(buffer, "");
    AppendLine(buffer, PageHeaderLine(3));
    AppendLine(buffer, "");
  }
  const Totals totals = ComputeTotals();
  HowYouStand(buffer, totals, separator_width);
  QuickRatio(buffer, separator_width);
  // The wide table has a separator width of its own; the narrow one shares that of the other
  // sections.
  Projection(buffer, narrow ? TableColumns{kNarrowColumns, separator_width}
                            : TableColumns{kWideColumns, kWideSeparatorWidth});
  if (report) {
    // The form feed has to come before the header of page 4, so that the header opens the new
    // page.
    AppendLine(buffer, kFormFeedLine);
    AppendLine(buffer, "");
    AppendLine(buffer, PageHeaderLine(4));
    AppendLine(buffer, "");
  }
  FixedAssetRatio(buffer, separator_width);
  if (!report) AppendLine(buffer, std::string{kCentre} + "* * * END * * *");
}

}  // namespace calc
