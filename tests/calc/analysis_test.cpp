#include "calc/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/document.h"
#include "calc/groups.h"
#include "document_fixture.h"
#include "textui/textbuffer.h"

namespace calctest {
namespace {

using namespace calc;

std::vector<std::string> ScreenLines() {
  textui::TextBuffer buffer;
  BuildDocument(buffer, DocumentForm::Screen);
  std::vector<std::string> lines;
  for (int i = 0; i < textui::ListCount(buffer.Lines()); ++i) {
    lines.emplace_back(textui::ListItemView(buffer.Lines(), i));
  }
  return lines;
}

// The line that starts with `start`, or "<none>".
std::string LineStarting(const std::vector<std::string>& lines, std::string_view start) {
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.starts_with(start); });
  return it == lines.end() ? "<none>" : *it;
}

TEST(Analysis, InfinityRatioIsTheNearestValueTo999999999_99) {
  EXPECT_EQ(InfinityRatio.bytes, ParseReal48("999999999.99").value().bytes);
  EXPECT_EQ(FixedText(InfinityRatio, 0, 9), "999999999.990234375");
}

TEST(Analysis, QuickRatioAndItsAdvice) {
  struct Case {
    DataSet set;
    std::string_view ratio;
    std::string_view advice;
  };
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
  Categories().groups[FixedGroup].entries[0].value = -ParseReal48("5").value();
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~Your fixed"), "\x03~Your fixed asset ratio is: -500");
  EXPECT_EQ(LineStarting(lines, "If your age is less"), "<none>");
  EXPECT_EQ(LineStarting(lines, "If your age is greater"),
            "If your age is greater than -495, you may wish to increase your");

  Categories().groups[FixedGroup].entries[0].value = -ParseReal48("1000000").value();
  lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~Your fixed"),
            "\x03~Your fixed asset ratio is: <Out of range>");
  EXPECT_EQ(LineStarting(lines, "If your age is greater"),
            "If your age is greater than -32763, you may wish to increase your");
}

TEST(Analysis, ProjectionOfAmountsTooLargeToShow) {
  Load({"", {{CashGroup, 1, "900000000000000"}}});
  const std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(LineStarting(lines, "\x03~  5 years"),
            "\x03~  5 years <Out of range> <Out of range> <Out of range>");
  EXPECT_EQ(LineStarting(lines, "\x03~Your net worth, then"),
            "\x03~Your net worth, then, is:   $900,000,000,000,000.00");
}

}  // namespace
}  // namespace calctest
