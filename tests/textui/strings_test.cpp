/*
 * Pins down the string and number helpers and the packed string lists, mostly through tables of
 * calls and expected results. Strings are capped at 255 characters, and positions count from 1
 * with 0 for no match. A list is a run of length-prefixed entries closed by an end byte, and its
 * readers must stop at damaged data.
 */
#include "textui/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "textui/stringlist.h"

namespace textui {
namespace {

TEST(ShortStr, CutsAtCapacity) {
  ShortStr s{std::string(300, 'x')};
  EXPECT_EQ(s.size(), 255u);
  // Appending to a full string drops the new characters and leaves the length alone.
  s.Append("more");
  EXPECT_EQ(s.size(), 255u);
}

TEST(StringHelpers, Examples) {
  struct Case {
    ShortStr got;
    std::string_view want;
  };
  // An odd remainder goes to the right: "AB" in 7 gets two stars before and three after. Text that
  // is too long loses its end in CentreStr and PadRight but its beginning in PadLeftWith. UpperStr
  // changes a to z and leaves the bytes above 127 alone.
  const Case cases[] = {
      {PadRight("ABC", 5), "ABC  "},
      {PadRight("ABC", 2), "AB"},
      {PadRight("ABC", -1), ""},
      {PadRightWith("AB", '.', 4), "AB.."},
      {CentreStr("AB", '*', 7), "**AB***"},
      {CentreStr("AB", '*', 3), "AB*"},
      {CentreStr("ABCDE", '*', 3), "ABC"},
      {PadLeftWith("12345", ' ', 3), "345"},
      {PadLeftWith("12", '0', 5), "00012"},
      {FillStr('-', 3), "---"},
      {FillStr('-', 0), ""},
      {RemoveChar("~F1~ Help", '~'), "F1 Help"},
      {IntToStr(-32768), "-32768"},
      {IntToStr(0), "0"},
      {UpperStr("abz{\x81\xe1"), "ABZ{\x81\xe1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.view(), c.want);
  EXPECT_EQ(CountChar("~F1~", '~'), 2);
}

TEST(StringHelpers, PosFrom) {
  struct Case {
    int start;
    std::string_view sub, s;
    int want;
  };
  // A start of 0 counts as 1, a start past the end finds nothing, and an empty search string is
  // never found.
  const Case cases[] = {
      {2, "~", "~F1~", 4}, {5, "~", "~F1~", 0}, {0, "~", "~F1~", 1}, {4, "~", "~F1~", 4},
      {1, "", "abc", 0},   {1, "a", "", 0},     {1, "bc", "abc", 2}, {1, "x", "abc", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PosFrom(c.start, c.sub, c.s), c.want) << c.start << c.s;
}

TEST(NumberHelpers, RangesAndRects) {
  // The value stands between its limits. WrapRange jumps to the opposite end, so -1 in 0..8
  // becomes 8, where ClampByte stops at the nearer one.
  EXPECT_EQ(WrapRange(0, -1, 8), 8);
  EXPECT_EQ(WrapRange(0, 9, 8), 0);
  EXPECT_EQ(WrapRange(0, 4, 8), 4);
  EXPECT_EQ(ClampByte(3, 1, 9), 3);
  EXPECT_EQ(ClampByte(3, 200, 9), 9);
  EXPECT_EQ(ClampByte(3, 5, 9), 5);
  EXPECT_TRUE(InRange(-2, -2, 0));
  EXPECT_FALSE(InRange(-2, 1, 0));
  // Compared as unsigned bytes; as a signed byte 200 would be negative and lose to 7.
  EXPECT_EQ(MaxByte(200, 7), 200);
  EXPECT_EQ(MaxInt(-5, 3), 3);
  EXPECT_EQ(MinInt(-5, 3), -5);
  // A 0 for top or left centres that side: (25 - 19) / 2 + 1 = 4 and (80 - 48) / 2 + 1 = 17. The
  // far edges are inclusive, so 4 + 19 - 1 = 22.
  EXPECT_EQ(MakeRect(0, 0, 19, 48, 25, 80), (Rect{4, 17, 22, 64}));
  EXPECT_EQ(MakeRect(2, 17, 23, 63, 25, 80), (Rect{2, 17, 24, 79}));
}

constexpr std::string_view kLines[] = {"one", "", "three"};
// ListBytesFor supplies the array length at compile time, so the packed list needs no set-up at
// run time.
constexpr auto kList = MakeList<ListBytesFor(kLines)>(kLines);

TEST(StringList, CountItemsAndSize) {
  EXPECT_EQ(ListCount(kList), 3);
  EXPECT_EQ(ListItem(kList, 0), "one");
  EXPECT_EQ(ListItem(kList, 1), "");
  EXPECT_EQ(ListItem(kList, 2), "three");
  EXPECT_EQ(ListItem(kList, 3), "");  // n = ListCount
  EXPECT_EQ(ListItem(kList, -1), "");
  // One end byte, then a length byte plus the text for each entry; the empty string still takes
  // one byte.
  EXPECT_EQ(ListSize(kList), 1 + 4 + 1 + 6);
  EXPECT_EQ(kList.back(), kListEnd);
  EXPECT_EQ(ListItemViews(kList), (std::vector<std::string_view>{"one", "", "three"}));
}

TEST(StringList, ConsecutiveListsAndDamagedBytes) {
  const std::uint8_t block[] = {1, 'a', 0xFF, 2, 'b', 'c', 0xFF};
  // NextList steps over the first list and its 0xFF, so lists can lie back to back in one block.
  const StringList second = NextList(block);
  EXPECT_EQ(ListCount(second), 1);
  EXPECT_EQ(ListItem(second, 0), "bc");
  // An entry whose length runs past the bytes ends the list there.
  const std::uint8_t cut[] = {1, 'a', 9, 'b'};
  EXPECT_EQ(ListCount(cut), 1);
  EXPECT_EQ(ListItem(cut, 1), "");
  // The intact entry takes two bytes, and one is counted for the end.
  EXPECT_EQ(ListSize(cut), 3);
  EXPECT_EQ(ListItemViews(cut), std::vector<std::string_view>{"a"});
  EXPECT_EQ(ListCount(StringList{}), 0);
  EXPECT_TRUE(ListItemViews(StringList{}).empty());
}

}  // namespace
}  // namespace textui
