// The analysis part of the document: how the user stands, the quick ratio,
// the projected net worth and the fixed asset ratio.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/real48.h"
#include "textui/textbuffer.h"

namespace calc {

// The quick ratio of cash without short-term debt: 999,999,999.99 as held in
// the format, exactly 999,999,999.990234375; shown as "<Infinity>".
inline constexpr Real48 InfinityRatio{{0x9E, 0xF6, 0xFF, 0x27, 0x6B, 0x6E}};

// `report` adds the page headers of pages 3 and 4 and leaves out the closing
// line; `narrow` sets the projection table for the screen. The separators
// follow the width of the work area.
void BuildAnalysis(textui::TextBuffer& buffer, bool report, bool narrow);

// The figures of the analysis, from the current groups, by the same arithmetic.
// The quick ratio: cash over short-term debt; 1 without either.
Real48 ComputeQuickRatio();
// Its digits as the analysis shows them (two decimals); nullopt where it shows
// "<Infinity>" or an out-of-range text instead.
std::optional<std::string> QuickRatioDigits();
// The projection table: 3 rows of years by 3 columns of growth rates.
inline constexpr int kProjectionRows = 3;
inline constexpr int kProjectionColumns = 3;
Real48 ProjectedNetWorth(Real48 net_worth, int years_row, int rate_column);
int ProjectionYears(int years_row);
int ProjectionRatePercent(int rate_column);
// The fixed asset ratio in percent, before rounding, and the whole number the
// analysis shows for it; nullopt where it shows it as out of range.
Real48 ComputeFixedAssetRatio();
std::optional<std::int64_t> ShownFixedAssetRatio();

}  // namespace calc
