// The user's figures: one amount for each of 35 categories in seven groups,
// each group with its total in entry 0, and the overall totals.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/real48.h"

namespace calc {

// The groups, always used in this order (data file and report alike).
enum GroupIndex : std::uint8_t {
  CashGroup,
  FixedGroup,
  PropertyGroup,
  EquityGroup,
  ShortTermGroup,
  LongTermGroup,
  OtherGroup,
  kGroupCount
};

struct GroupTitles {
  std::string_view screen;  // entry screen
  std::string_view report;
};

inline constexpr std::array<GroupTitles, kGroupCount> kGroupTitles = {{
    {"CASH AND EQUIVALENT", "Cash and Equivalent"},
    {"FIXED ASSETS", "Fixed Assets"},
    {"PROPERTY ASSETS", "Property Assets"},
    {"EQUITY ASSETS", "Equity Assets"},
    {"SHORT TERM LIABILITIES", "Short Term Liabilities"},
    {"LONG TERM LIABILITIES", "Long Term Liabilities"},
    {"OTHER LIABILITIES", "Other Liabilities"},
}};

// Entries of the property group that count towards the fixed asset ratio.
inline constexpr int kRentalPropertyEntry = 3;
inline constexpr int kCollectiblesEntry = 5;
inline constexpr int kRawLandEntry = 7;

struct CategoryRecord {
  std::string_view name;  // these three point into the category table
  std::string_view help1;
  std::string_view help2;
  Real48 value;
};

// Entry 0 is the total; entries 1..last are the categories in table order.
struct CategoryGroup {
  std::vector<CategoryRecord> entries;
  std::int16_t last = -1;
  Real48 total() const { return entries.empty() ? kReal48Zero : entries[0].value; }
};

struct CategoryState {
  std::array<CategoryGroup, kGroupCount> groups;
};

// The module's state.
CategoryState& Categories();
void ResetCategories();
CategoryGroup& Group(GroupIndex group);

// Lays out the seven groups from the category table, every value 0.
void BuildCategoryGroups();
// Every value of every group, totals included, becomes 0.
void ClearAllValues();
// Stores a category's value and moves the group total by the difference.
// An index outside 1..last changes nothing.
void SetCategoryValue(GroupIndex group, int index, Real48 value);

struct Totals {
  Real48 assets;
  Real48 liabilities;
  Real48 net_worth;
};
Totals ComputeTotals();

}  // namespace calc
