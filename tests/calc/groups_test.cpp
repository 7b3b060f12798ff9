/*
 * Checks the category groups and their totals through the functions that change them.
 * ResetCategories and BuildCategoryGroups set up the global groups, SetCategoryValue changes one
 * entry together with its group's total, and ComputeTotals derives assets, liabilities and net
 * worth. Entry 0 of a group holds the total, entries 1 to last the categories.
 */
#include "calc/groups.h"

#include <gtest/gtest.h>

#include <random>

namespace calc {
namespace {

Real48 R(std::string_view text) { return ParseReal48(text).value(); }

class GroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCategories();
    BuildCategoryGroups();
  }
};

TEST_F(GroupsTest, BuiltFromTheCategoryTable) {
  const int last[kGroupCount] = {6, 7, 8, 5, 3, 3, 3};
  for (int g = 0; g < kGroupCount; ++g) {
    const CategoryGroup& group = Group(static_cast<GroupIndex>(g));
    EXPECT_EQ(group.last, last[g]);
    // One more than last, because entry 0 is the total. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(group.entries.size(), static_cast<std::size_t>(last[g] + 1));
    EXPECT_EQ(group.entries[0].name, "Total");
    EXPECT_EQ(group.entries[0].help1, "");
    for (const CategoryRecord& entry : group.entries) EXPECT_TRUE(IsZero(entry.value));
  }
  const CategoryRecord& checking = Group(CashGroup).entries[1];
  EXPECT_EQ(checking.name, "Checking");
  EXPECT_EQ(checking.help2, "paid.  If you don't have a preference, consider the latter.");
  EXPECT_EQ(Group(PropertyGroup).entries[kRentalPropertyEntry].name, "Rental Property");
  EXPECT_EQ(Group(PropertyGroup).entries[kCollectiblesEntry].name, "Collectibles");
  EXPECT_EQ(Group(PropertyGroup).entries[kRawLandEntry].name, "Raw Land");
  EXPECT_EQ(Group(OtherGroup).entries[3].name, "Other Debt");
  EXPECT_EQ(Group(OtherGroup).entries[3].help2, "");
  const Totals t = ComputeTotals();
  EXPECT_TRUE(IsZero(t.assets) && IsZero(t.liabilities) && IsZero(t.net_worth));
}

TEST_F(GroupsTest, TotalsFollowEveryChange) {
  SetCategoryValue(CashGroup, 1, R("100"));
  // The old value has to leave the total: replacing 100 by 40 gives 40, not 140.
  SetCategoryValue(CashGroup, 1, R("40"));
  EXPECT_EQ(Group(CashGroup).total(), R("40"));
  SetCategoryValue(CashGroup, 2, R("110"));
  EXPECT_EQ(Group(CashGroup).total(), R("150"));
  EXPECT_EQ(ComputeTotals().assets, R("150"));
  SetCategoryValue(OtherGroup, 3, R("350"));
  EXPECT_EQ(ComputeTotals().liabilities, R("350"));
  EXPECT_EQ(ComputeTotals().net_worth, -R("200"));
  // Indices outside 1..last change nothing.
  SetCategoryValue(CashGroup, 0, R("5"));
  SetCategoryValue(CashGroup, 7, R("5"));
  EXPECT_EQ(Group(CashGroup).total(), R("150"));
}

TEST_F(GroupsTest, TotalEqualsTheSumOfItsCategories) {
  std::mt19937 random{3};
  for (int step = 0; step < 2000; ++step) {
    const auto g = static_cast<GroupIndex>(random() % kGroupCount);
    const int index = 1 + static_cast<int>(random() % static_cast<unsigned>(Group(g).last));
    // Whole amounts below 100,000,000 keep even a group of eight under 800,000,000, small enough
    // to stay exact, so totals can be compared for equality.
    SetCategoryValue(g, index, Real48FromInt(static_cast<int>(random() % 100000000)));
  }
  for (int g = 0; g < kGroupCount; ++g) {
    const CategoryGroup& group = Group(static_cast<GroupIndex>(g));
    Real48 sum = kReal48Zero;
    for (int i = 1; i <= group.last; ++i) sum = sum + group.entries[i].value;
    EXPECT_EQ(group.total(), sum) << g;
  }
}

TEST_F(GroupsTest, ClearResetsTotalsThatDoNotMatch) {
  SetCategoryValue(FixedGroup, 2, R("70"));
  // The group's categories are zero, so subtracting old values would leave the 999 behind;
  // clearing has to zero the total itself.
  Categories().groups[EquityGroup].entries[0].value = R("999");  // as a file may hold
  ClearAllValues();
  for (const CategoryGroup& group : Categories().groups) {
    for (const CategoryRecord& entry : group.entries) EXPECT_TRUE(IsZero(entry.value));
  }
}

}  // namespace
}  // namespace calc
