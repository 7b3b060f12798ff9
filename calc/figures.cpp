/*
 * Collects the category values, group totals, ratios and projection into one Figures snapshot and
 * renders that snapshot as CSV or JSON. CurrentFigures reads the shared groups through Group(), so
 * the groups must be laid out and filled before it runs. The two writers take the amounts from the
 * snapshot they are given and don't go back to the groups. Section, group and category names in it
 * are string views, so the category table must outlive the snapshot.
 */
#include "calc/figures.h"

#include "calc/analysis.h"
#include "calc/command_output.h"
#include "calc/document.h"

namespace calc {
namespace {

// What each CSV record holds, in its first field.
constexpr std::string_view kCategoryRow = "category";
constexpr std::string_view kGroupTotalRow = "group_total";
constexpr std::string_view kTotalAssetsRow = "total_assets";
constexpr std::string_view kTotalLiabilitiesRow = "total_liabilities";
constexpr std::string_view kNetWorthRow = "net_worth";

// Relies on the enum order: the four asset groups come before ShortTermGroup, so a new asset group
// has to be inserted ahead of it.
std::string_view SectionOf(GroupIndex g) {
  return g < ShortTermGroup ? kAssetsSection : kLiabilitiesSection;
}

}  // namespace

Figures CurrentFigures() {
  Figures f;
  for (int g = 0; g < kGroupCount; ++g) {
    const auto index = static_cast<GroupIndex>(g);
    const CategoryGroup& group = Group(index);
    const std::string_view title = kGroupTitles[index].report;
    // Starts at 1 because entry 0 holds the group total, which goes into f.groups instead. A group
    // not yet laid out has last = -1 and adds no category.
    for (int i = 1; i <= group.last; ++i) {
      f.categories.push_back(
          {SectionOf(index), title, group.entries[i].name, group.entries[i].value});
    }
    f.groups.push_back({SectionOf(index), title, group.total()});
  }
  f.totals = ComputeTotals();
  f.net_worth_known = NetWorthKnown(f.totals);
  f.quick_ratio = QuickRatioDigits();
  f.fixed_asset_ratio = ShownFixedAssetRatio();
  // The projection stays empty for an unknown or negative net worth, and FiguresJson then writes
  // an empty array.
  if (f.net_worth_known && !IsNegative(f.totals.net_worth)) {
    for (int y = 0; y < kProjectionRows; ++y) {
      for (int r = 0; r < kProjectionColumns; ++r) {
        // Rows come out year by year, with the rates varying fastest.
        f.projection.push_back({ProjectionYears(y), ProjectionRatePercent(r),
                                ProjectedNetWorth(f.totals.net_worth, y, r)});
      }
    }
  }
  return f;
}

std::string FiguresCsv(const Figures& f) {
  std::string csv = CsvRecord({"row", "section", "group", "category", "amount"});
  for (const CategoryFigure& c : f.categories) {
    csv += CsvRecord({kCategoryRow, c.section, c.group, c.name, PlainAmount(c.amount)});
  }
  for (const GroupFigure& g : f.groups) {
    // Records without a category or group pass empty strings for them, so the amount stays in the
    // fifth column under its heading.
    csv += CsvRecord({kGroupTotalRow, g.section, g.name, "", PlainAmount(g.total)});
  }
  csv += CsvRecord({kTotalAssetsRow, kAssetsSection, "", "", PlainAmount(f.totals.assets)});
  csv += CsvRecord(
      {kTotalLiabilitiesRow, kLiabilitiesSection, "", "", PlainAmount(f.totals.liabilities)});
  // The record is written even when the net worth is unknown; its amount is then an empty field.
  csv += CsvRecord(
      {kNetWorthRow, "", "", "", f.net_worth_known ? PlainAmount(f.totals.net_worth) : ""});
  return csv;
}

std::string FiguresJson(const Figures& f, std::string_view data_file) {
  std::string json = "{\n  \"file\": " + JsonString(data_file) + ",\n  \"categories\": [";
  // The separator goes before each element and turns into a comma after the first, so no comma
  // follows the last one.
  const char* separator = "\n";
  for (const CategoryFigure& c : f.categories) {
    json += separator;
    json += "    {\"section\": " + JsonString(c.section) + ", \"group\": " + JsonString(c.group) +
            ", \"name\": " + JsonString(c.name) + ", \"amount\": " + PlainAmount(c.amount) + "}";
    separator = ",\n";
  }
  json += "\n  ],\n  \"groups\": [";
  separator = "\n";
  for (const GroupFigure& g : f.groups) {
    json += separator;
    json += "    {\"section\": " + JsonString(g.section) + ", \"name\": " + JsonString(g.name) +
            ", \"total\": " + PlainAmount(g.total) + "}";
    separator = ",\n";
  }
  json += "\n  ],\n";
  json += "  \"total_assets\": " + PlainAmount(f.totals.assets) + ",\n";
  json += "  \"total_liabilities\": " + PlainAmount(f.totals.liabilities) + ",\n";
  json +=
      "  \"net_worth\": " + (f.net_worth_known ? PlainAmount(f.totals.net_worth) : "null") + ",\n";
  // The ratio is already decimal text and goes in without quotes, so JSON readers get a number or
  // null.
  json += "  \"quick_ratio\": " + f.quick_ratio.value_or("null") + ",\n";
  json += "  \"fixed_asset_ratio\": " +
          (f.fixed_asset_ratio ? std::to_string(*f.fixed_asset_ratio) : "null") + ",\n";
  json += "  \"projection\": [";
  separator = "\n";
  for (const ProjectionFigure& p : f.projection) {
    json += separator;
    json += "    {\"years\": " + std::to_string(p.years) +
            ", \"rate\": " + std::to_string(p.rate_percent) +
            ", \"value\": " + PlainAmount(p.value) + "}";
    separator = ",\n";
  }
  json += f.projection.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

}  // namespace calc
