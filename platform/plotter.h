// The plotter: a program hands it a chart, a few series of values over
// dates, and the plotter the host connected draws it into a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ChartDate {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

struct ChartSeries {
  std::string label;           // its name in the legend
  std::vector<double> values;  // one for each of the chart's dates; NaN for none
  std::uint32_t colour = 0;    // 0xRRGGBB
  bool primary = false;        // drawn bolder than the others
};

struct Chart {
  std::string title;
  std::string x_label;
  std::string y_label;
  std::string value_prefix;      // written before the amounts on the axis ("$")
  std::vector<ChartDate> dates;  // in order, oldest first
  std::vector<ChartSeries> series;
};

enum class ChartFormat : std::uint8_t { Png, Svg, Pdf };

class Plotter {
 public:
  virtual ~Plotter() = default;
  // Draws the chart into the file `path`; on failure any file of that name is
  // left as it was and `error` says why.
  virtual bool Plot(const Chart& chart, ChartFormat format, std::string_view path,
                    std::string& error) = 0;
};

// The host's plotter, or null.
void ConnectPlotter(Plotter* plotter);
// Draws with the plotter connected; fails without one.
bool PlotChart(const Chart& chart, ChartFormat format, std::string_view path, std::string& error);

}  // namespace pc
