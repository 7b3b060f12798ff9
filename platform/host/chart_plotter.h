// The host's plotter: charts drawn with cairo, one drawing for PNG, SVG and PDF.
#pragma once

#include <string>

#include "platform/plotter.h"

namespace pc {

// The size of a chart: pixels of a PNG, points of an SVG or a PDF.
inline constexpr int kChartWidth = 960;
inline constexpr int kChartHeight = 540;

// Draws the chart into a file of its own next to `path` and puts it in the
// place of `path` when it is complete; false with the reason in `error`.
bool DrawChart(const Chart& chart, ChartFormat format, const std::string& path, std::string& error);

}  // namespace pc
