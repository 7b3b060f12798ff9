/*
 * Checks the text of the analysis document line by line. Load sets the figures, some tests then
 * overwrite entries through Categories, BuildDocument fills a text buffer, and ScreenLines copies
 * its lines out for LineStarting to search. The figures are shared state that lasts from test to
 * test, so a test that builds a document loads its own first. The control bytes at the start of a
 * line are part of what is compared.
 */
#include "calc/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/document.h"
#include "calc/groups.h"
#include "calc/money.h"
#include "document_fixture.h"
#include "textui/textbuffer.h"

namespace calctest {
namespace {

using namespace calc;

// The lines are copied into strings of their own because the buffer ends with this function.
std::vector<std::string> ScreenLines(DocumentForm form = DocumentForm::Screen) {
  textui::TextBuffer buffer;
  BuildDocument(buffer, form);
  std::vector<std::string> lines;
  for (int i = 0; i < textui::ListCount(buffer.Lines()); ++i) {
    lines.emplace_back(textui::ListItemView(buffer.Lines(), i));
  }
  return lines;
}

// The line that starts with `start`, or "<none>".
std::string LineStarting(const std::vector<std::string>& lines, std::string_view start) {
  // The first match wins, so a start shared by several lines finds just the topmost.
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.starts_with(start); });
  return it == lines.end() ? "<none>" : *it;
}

TEST(Analysis, InfinityRatioIsTheNearestValueTo999999999_99) {
  EXPECT_EQ(InfinityRatio.bytes, ParseReal48("999999999.99").value().bytes);
  // A Real48 has 40 significant bits. This value needs 30 of them before the point, which leaves
  // steps of 1/1024: 0.99 is 1013.76 steps, rounded to 1014, and 1014/1024 is 0.990234375.
  EXPECT_EQ(FixedText(InfinityRatio, 0, 9), "999999999.990234375");
}

TEST(Analysis, QuickRatioAndItsAdvice) {
  struct Case {
    DataSet set;
    std::string_view ratio;
    std::string_view advice;
  };
  // The ratio is cash over short-term debt: 100 / 300 gives 0.33, and 900000000 / 0.01 gives
  // 90000000000.00. Cash without debt gives <Infinity> instead of a division by zero. The equal
  // case fixes that exactly 1.00 already counts as adequate.
  const Case cases[] = {
      {{"no cash", {{ShortTermGroup, 2, "100"}}}, "0.00", "You should consider"},
      {{"a third", {{ShortTermGroup, 2, "300"}, {CashGroup, 1, "100"}}}, "0.33", "You should"},
      {{"cash only", {{CashGroup, 3, "500"}}}, "<Infinity>", "You have an adequate"},
      {{"equal", {{ShortTermGroup, 1, "250"}, {CashGroup, 6, "250"}}}, "1.00", "You have an"},
      {{"huge", {{ShortTermGroup, 1, "0.01"}, {CashGroup, 6, "900000000"}}},
       "90000000000.00",
       "You have an"},
  };
  for (const Case& c : cases) {
    Load(c.set);
    const std::vector<std::string> lines = ScreenLines();
    EXPECT_EQ(LineStarting(lines, "\x03~Your \"quick ratio\""),
              "\x03~Your \"quick ratio\" is:      " + std::string{c.ratio})
        << c.set.name;
    EXPECT_NE(LineStarting(lines, c.advice), "<none>") << c.set.name;
  }
}

TEST(Analysis, FixedAssetRatioAndAgeAdvice) {
  struct Case {
    DataSet set;
    std::string_view ratio;
    std::string_view lower;  // "" when there is no lower-age line
    std::string_view upper;
  };
  // The ratio is a percentage, and the ages lie 5 below and 5 above it: 12 gives 7 and 17. The
  // upper age stops at 100, so a ratio of 100 gives 95 and 100. At 10 there is no lower line.
  // Property entries 1, 2, 4, 6 and 8 stay out of the sum, leaving 10 of 10, or 100; entries 3, 5
  // and 7 add 90 to it, so 10 of 100 is 10.
  const Case cases[] = {
      {{"all fixed", {{FixedGroup, 3, "100"}}}, "100", "95", "100"},
      {{"12 of 100", {{FixedGroup, 1, "12"}, {CashGroup, 1, "88"}}}, "12", "7", "17"},
      {{"10 of 100", {{FixedGroup, 1, "10"}, {CashGroup, 1, "90"}}}, "10", "", "15"},
      {{"homes do not count",
        {{FixedGroup, 1, "10"},
         {PropertyGroup, 1, "500"},
         {PropertyGroup, 2, "500"},
         {PropertyGroup, 4, "500"},
         {PropertyGroup, 6, "500"},
         {PropertyGroup, 8, "500"}}},
       "100",
       "95",
       "100"},
      {{"rental, collectibles and land count",
        {{FixedGroup, 1, "10"},
         {PropertyGroup, 3, "30"},
         {PropertyGroup, 5, "30"},
         {PropertyGroup, 7, "30"}}},
       "10",
       "",
       "15"},
  };
  for (const Case& c : cases) {
    Load(c.set);
    const std::vector<std::string> lines = ScreenLines();
    EXPECT_EQ(LineStarting(lines, "\x03~Your fixed asset ratio is: "),
              "\x03~Your fixed asset ratio is: " + std::string{c.ratio})
        << c.set.name;
    EXPECT_EQ(LineStarting(lines, "If your age is less than"),
              c.lower.empty() ? "<none>"
                              : "If your age is less than " + std::string{c.lower} +
                                    ", you may wish to decrease")
        << c.set.name;
    EXPECT_EQ(
        LineStarting(lines, "If your age is greater than"),
        "If your age is greater than " + std::string{c.upper} + ", you may wish to increase your")
        << c.set.name;
  }
}

TEST(Analysis, RatioFarBelowAndNegativeDenominator) {
  // Totals as a loaded file may hold them. A denominator of 0 or less counts
  // as 1, so a negative fixed total gives a negative ratio.
  Load({"", {{FixedGroup, 1, "5"}}});
  // The loaded entry 1 is entries[0]. The total of -5 over a denominator of 1 is -500 percent, and
  // the upper age is again 5 more, -495.
  Categories().groups[FixedGroup].entries[0].value = -ParseReal48("5").value();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~Your fixed"), "\x03~Your fixed asset ratio is: -500");
  EXPECT_EQ(LineStarting(lines, "If your age is less"), "<none>");
  EXPECT_EQ(LineStarting(lines, "If your age is greater"),
            "If your age is greater than -495, you may wish to increase your");

  // Now the ratio would be -100000000 percent, which is no longer shown as a number.
  Categories().groups[FixedGroup].entries[0].value = -ParseReal48("1000000").value();
  lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~Your fixed"),
            "\x03~Your fixed asset ratio is: <Out of range>");
  EXPECT_EQ(LineStarting(lines, "If your age is"), "<none>");  // no advice from it
}

TEST(Analysis, ProjectionOfAmountsTooLargeToShow) {
  // The net worth itself can still be shown in full; its growth over just five years cannot, at
  // any of the three rates.
  Load({"", {{CashGroup, 1, "900000000000000"}}});
  const std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~  5 years"),
            "\x03~  5 years <Out of range> <Out of range> <Out of range>");
  EXPECT_EQ(LineStarting(lines, "\x03~Your net worth, then"),
            "\x03~Your net worth, then, is:   $900,000,000,000,000.00");
}

// Amounts too wide for their column stand one to a line, in full; the
// printed table, whose columns are wider, keeps its layout for them.
TEST(Analysis, ProjectionAmountsTooWideForTheirColumns) {
  // The two amounts lie on either side of the printed table's limit. Grown by 5.604, the first
  // becomes 1,120,800,000.00, which is 16 characters and fits; the second becomes
  // 11,208,000,000.00, which is 17 and does not. On the screen both are too wide.
  for (const std::string_view net_worth : {"200000000", "2000000000"}) {
    SCOPED_TRACE(net_worth);
    Load({"", {{CashGroup, 1, net_worth}}});
    // 5.604 is 1.09 to the 20th power, to three places: the growth over 20 years at 9 %, the
    // largest amount in the projection.
    const std::string widest =
        FormatMoney(ParseReal48(net_worth).value() * ParseReal48("5.604").value());
    const std::vector<std::string> screen = ScreenLines();
    EXPECT_EQ(LineStarting(screen, "\x03~  5 years  "), "<none>");
    // The label has 16 characters and the amount is set flush right at 53, so a 16-character
    // amount has 21 spaces before it.
    EXPECT_EQ(
        LineStarting(screen, "\x03~ 20 years at 9 %:"),
        "\x03~ " + std::string("20 years at 9 %:").append(53 - 16 - widest.size(), ' ') + widest);
    EXPECT_NE(LineStarting(screen, "\x03~  5 years at 5 %:"), "<none>");

    // In print the table holds amounts of up to 16 characters.
    const bool table = widest.size() <= 16;
    // The label to look for depends on the layout: table rows carry the years alone, single lines
    // the rate as well.
    const std::string row = LineStarting(ScreenLines(DocumentForm::Printer),
                                         table ? "\x03~ 20 years  " : "\x03~ 20 years at 9 %:");
    EXPECT_TRUE(row.ends_with(" " + widest)) << row;
    if (table) {
      // The 2 stands for the two bytes in front, \x03 and ~, which come before column 0.
      EXPECT_EQ(row.size(), 2u + 66u);  // its last column ends in column 65
    }
  }
}

// Totals beyond the amounts' range give no net worth, in the listing or the
// analysis, no verdict on it and no projection of it, and no ratio of them.
TEST(Analysis, TotalsOutOfRangeGiveNoNetWorth) {
  Load({"", {}});
  // The entries are set directly to the largest Real48. Cash and fixed assets each fit alone, but
  // their sum does not.
  Categories().groups[CashGroup].entries[0].value = kReal48Max;
  Categories().groups[FixedGroup].entries[0].value = kReal48Max;
  Categories().groups[ShortTermGroup].entries[0].value = kReal48Max;
  const std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~Your net worth, then"),
            "\x03~Your net worth, then, is:   $<Out of range>");
  EXPECT_EQ(LineStarting(lines, "Your net worth is"), "<none>");
  EXPECT_NE(LineStarting(lines, "Your figures are too large"), "<none>");
  EXPECT_EQ(LineStarting(lines, "\x03\x02Projected"), "<none>");
  EXPECT_TRUE(LineStarting(lines, "\x02NET WORTH:").ends_with("$<Out of range>"));
  // Nor ratios of them, nor advice from those.
  EXPECT_EQ(LineStarting(lines, "\x03~Your \"quick"),
            "\x03~Your \"quick ratio\" is:      <Out of range>");
  EXPECT_EQ(LineStarting(lines, "You have an adequate"), "<none>");
  EXPECT_EQ(LineStarting(lines, "\x03~Your fixed"),
            "\x03~Your fixed asset ratio is: <Out of range>");
  EXPECT_EQ(LineStarting(lines, "If your age is"), "<none>");
}

// On the screen a total of a billion or more stays on one line with its
// label: no line is wider than the viewer shows unwrapped.
TEST(Analysis, ScreenTotalsOfABillionStayWhole) {
  // Two entries are needed to pass a billion: twice 999999999.99 is 1,999,999,999.98.
  Load({"", {{CashGroup, 1, "999999999.99"}, {CashGroup, 2, "999999999.99"}}});
  const std::vector<std::string> lines = ScreenLines();
  const std::string total = LineStarting(lines, "Total ");
  EXPECT_TRUE(total.ends_with("$1,999,999,999.98")) << total;
  EXPECT_EQ(total.size(), 55u);
  // In print the amount's 16 characters follow 41 others, so the line is 57 long, against 55 on
  // the screen.
  EXPECT_EQ(LineStarting(ScreenLines(DocumentForm::Printer), "Total ").size(), 41u + 16u);
}

}  // namespace
}  // namespace calctest
