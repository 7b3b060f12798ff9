/*
 * Owns the single set of category groups and keeps each group's total, held in entry 0, in step
 * with its categories. BuildCategoryGroups has to run before values are stored, and
 * SetCategoryValue then adjusts the total with each change. ComputeTotals adds up those stored
 * totals, so a value written straight into an entry would not reach it.
 */
#include "calc/groups.h"

#include "textui/categories.h"

namespace calc {
namespace {

constexpr int kStringsPerCategory = 3;

CategoryState g_categories;

}  // namespace

CategoryState& Categories() { return g_categories; }
void ResetCategories() { g_categories = {}; }
CategoryGroup& Group(GroupIndex group) { return g_categories.groups[group]; }

void BuildCategoryGroups() {
  textui::StringList list = textui::CategoryText();
  for (CategoryGroup& group : g_categories.groups) {
    const std::vector<std::string_view> items = textui::ListItemViews(list);
    // 24 strings give 8 entries and last = 7, the total plus seven categories; an empty list gives
    // last = -1.
    const int entries = static_cast<int>(items.size()) / kStringsPerCategory;
    group.last = static_cast<std::int16_t>(entries - 1);
    group.entries.clear();
    for (int i = 0; i < entries; ++i) {
      const auto at = static_cast<std::size_t>(i * kStringsPerCategory);
      group.entries.push_back({items[at], items[at + 1], items[at + 2], kReal48Zero});
    }
    list = textui::NextList(list);
  }
}

void ClearAllValues() {
  for (CategoryGroup& group : g_categories.groups) {
    for (CategoryRecord& entry : group.entries) entry.value = kReal48Zero;
  }
}

void SetCategoryValue(GroupIndex group, int index, Real48 value) {
  CategoryGroup& g = Group(group);
  if (index < 1 || index > g.last) return;
  Real48& total = g.entries[0].value;
  // The old value must leave the total before it is overwritten: with a total of 500, changing 100
  // to 250 goes through 400 to 650.
  total = total - g.entries[index].value;
  g.entries[index].value = value;
  total = total + value;
}

Totals ComputeTotals() {
  auto total = [](GroupIndex group) { return Group(group).total(); };
  Totals t;
  t.assets = ((total(CashGroup) + total(FixedGroup)) + total(PropertyGroup)) + total(EquityGroup);
  t.liabilities = (total(ShortTermGroup) + total(LongTermGroup)) + total(OtherGroup);
  t.net_worth = t.assets - t.liabilities;
  return t;
}

}  // namespace calc
