// The figures of the current data as scripts and spreadsheets take them: the
// categories, the totals and the analysis's ratios and projection, by the
// same arithmetic as the report, as CSV or JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/groups.h"
#include "calc/real48.h"

namespace calc {

inline constexpr std::string_view kAssetsSection = "Assets";
inline constexpr std::string_view kLiabilitiesSection = "Liabilities";

struct CategoryFigure {
  std::string_view section;
  std::string_view group;
  std::string_view name;
  Real48 amount;
};

struct GroupFigure {
  std::string_view section;
  std::string_view name;
  Real48 total;
};

struct ProjectionFigure {
  int years;
  int rate_percent;
  Real48 value;
};

struct Figures {
  std::vector<CategoryFigure> categories;  // group by group, in report order
  std::vector<GroupFigure> groups;
  Totals totals;
  // As the report says: a difference of totals beyond range is no figure.
  bool net_worth_known = true;
  std::optional<std::string> quick_ratio;         // two decimals; none where it is not computed
  std::optional<std::int64_t> fixed_asset_ratio;  // whole percent; none out of range
  std::vector<ProjectionFigure> projection;       // none for a negative or unknown net worth
};

// The figures of the values in the groups now.
Figures CurrentFigures();

std::string FiguresCsv(const Figures& figures);
std::string FiguresJson(const Figures& figures, std::string_view data_file);

}  // namespace calc
