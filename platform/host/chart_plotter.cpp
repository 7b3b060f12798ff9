/*
 * Draws a line chart of dated amounts with cairo and saves it as PNG, SVG or PDF. DrawChart
 * creates a spare file beside the target, has DrawInto fill it, and renames it over the target
 * only when the steps before have succeeded, so a failure leaves an existing file as it was.
 * DrawInto chooses the surface for the format and calls Draw, which first settles the range of
 * amounts and then paints in layers, with the series on top. Helpers turn dates and amounts into
 * positions and labels.
 */
#include "platform/host/chart_plotter.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/dos/unique_fd.h"
#include "platform/host/quiet_write.h"

namespace pc {
namespace {

// The layout, in pixels (PNG) or points (SVG, PDF).
constexpr double kMarginLeft = 110;
constexpr double kMarginRight = 40;
constexpr double kMarginTop = 78;
constexpr double kMarginBottom = 76;
constexpr double kTitleSize = 20;
constexpr double kLabelSize = 13;
constexpr double kTickSize = 12;
constexpr double kTickLength = 5;
constexpr double kLegendSwatch = 24;
constexpr double kLegendGap = 28;
constexpr double kPrimaryLine = 3.5;
constexpr double kOtherLine = 2;
constexpr double kMarkerRadius = 3.5;
constexpr int kAmountTicks = 8;
constexpr double kDateGap = 12;
constexpr std::string_view kFontFace = "DejaVu Sans";
constexpr std::uint32_t kTextColour = 0x202020;
constexpr std::uint32_t kGridColour = 0xDDDDDD;
constexpr std::uint32_t kAxisColour = 0x606060;
constexpr mode_t kFileMode = 0666;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
double DayNumber(const ChartDate& d) {
  // The year is taken to start in March, so a leap day is its last day, and January and February
  // belong to the year before. 1970-01-01 becomes year 1969, era 4, year 369 of the era and day
  // 306 of the year; with 135080 days into the era that gives 584388 + 135080 - 719468 = 0.
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (d.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + d.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097.0 + doe - 719468.0;
}

std::string DateText(const ChartDate& d) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", d.year, d.month, d.day);
  return text.data();
}

// An amount on the axis: whole units with thousands separators, or with as
// many decimals as the step between ticks needs.
std::string AmountText(double value, double step, const std::string& prefix) {
  // A step of 0.5 or 0.2 needs one decimal, 0.05 two, and two is the most.
  const int decimals = step >= 1 ? 0 : std::min(2, static_cast<int>(std::ceil(-std::log10(step))));
  std::array<char, 64> digits{};
  std::snprintf(digits.data(), digits.size(), "%.*f", decimals, std::fabs(value));
  std::string whole = digits.data();
  const std::size_t point = whole.find('.');
  std::string fraction = point == std::string::npos ? "" : whole.substr(point);
  whole = whole.substr(0, point);
  // Commas go in from the right, so the positions still to come stay valid: 1234567 becomes
  // 1234,567 and then 1,234,567.
  for (std::size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
  const bool negative =
      value < 0 && std::string(digits.data()).find_first_not_of("0.") != std::string::npos;
  return (negative ? "-" : "") + prefix + whole + fraction;
}

// 1, 2 or 5 times a power of ten, so that about `ticks` steps span the range.
double NiceStep(double range, int ticks) {
  // The range must be above zero for the logarithm. For 950 and 8 ticks, raw is 118.75 and power
  // 100; 100 is too small, so the step is 200. A raw step of 600 passes even 500 and gives 1000.
  const double raw = range / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  return 10 * power;
}

void SetColour(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

enum class Align : std::uint8_t { Left, Centre, Right };

void Text(cairo_t* cr, const std::string& text, double x, double y, Align align, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents{};
  cairo_text_extents(cr, text.c_str(), &extents);
  const double shift = align == Align::Left     ? 0
                       : align == Align::Centre ? extents.x_advance / 2
                                                : extents.x_advance;
  cairo_move_to(cr, x - shift, y);
  cairo_show_text(cr, text.c_str());
}

// Maps days and amounts to the page. Page coordinates grow downwards, so amounts are counted up
// from `bottom`; `high` must be above `low`.
struct Scale {
  double first_day, last_day, low, high;
  double left, right, top, bottom;
  double X(double day) const {
    // A single date has no span to divide by, so it goes in the middle.
    return last_day == first_day
               ? (left + right) / 2
               : left + (day - first_day) / (last_day - first_day) * (right - left);
  }
  double Y(double value) const { return bottom - (value - low) / (high - low) * (bottom - top); }
};

void Draw(cairo_t* cr, const Chart& chart) {
  SetColour(cr, 0xFFFFFF);
  cairo_paint(cr);
  cairo_select_font_face(cr, std::string(kFontFace).c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);

  // Amounts from zero or below to the highest, in whole steps.
  double low = 0, high = 0;
  for (const ChartSeries& s : chart.series) {
    for (const double v : s.values) {
      if (std::isnan(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  // Reached when no value differs from zero or all are missing: the range becomes 0 to 1, since
  // NiceStep cannot take zero.
  if (high - low <= 0) high = low + 1;
  const double step = NiceStep(high - low, kAmountTicks);
  // Room above the highest point and below the lowest, but none below zero.
  low = low < 0 ? std::ceil(low / step - 1) * step : 0;
  // From -300 to 900 the step is 200, and the axis runs from -400 to 1000. A value right on a step
  // still gets room: with a low of 0, a high of 1000 gives 1200.
  high = high > 0 ? std::floor(high / step + 1) * step : 0;

  Scale scale{0,           0,
              low,         high,
              kMarginLeft, kChartWidth - kMarginRight,
              kMarginTop,  kChartHeight - kMarginBottom};
  // The ends of the axis come from the first and last date, so the dates must be in ascending
  // order.
  if (!chart.dates.empty()) {
    scale.first_day = DayNumber(chart.dates.front());
    scale.last_day = DayNumber(chart.dates.back());
  }

  SetColour(cr, kTextColour);
  cairo_select_font_face(cr, std::string(kFontFace).c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_BOLD);
  Text(cr, chart.title, kChartWidth / 2.0, 30, Align::Centre, kTitleSize);
  cairo_select_font_face(cr, std::string(kFontFace).c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);

  // The legend, in one row under the title.
  double legend_x = scale.left;
  for (const ChartSeries& s : chart.series) {
    SetColour(cr, s.colour);
    cairo_set_line_width(cr, s.primary ? kPrimaryLine : kOtherLine);
    cairo_move_to(cr, legend_x, 54);
    cairo_line_to(cr, legend_x + kLegendSwatch, 54);
    cairo_stroke(cr);
    SetColour(cr, kTextColour);
    cairo_set_font_size(cr, kLabelSize);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, s.label.c_str(), &extents);
    Text(cr, s.label, legend_x + kLegendSwatch + 6, 58, Align::Left, kLabelSize);
    legend_x += kLegendSwatch + 6 + extents.x_advance + kLegendGap;
  }

  // Grid and amounts.
  cairo_set_line_width(cr, 1);
  // Adding the step piles up rounding errors; the half step of slack keeps the top line, and the
  // half step in the colour test below finds zero even when `v` is only close to it.
  for (double v = low; v <= high + step / 2; v += step) {
    // Half a pixel off, a line one pixel wide fills one row of the PNG instead of blurring over
    // two.
    const double y = std::round(scale.Y(v)) + 0.5;
    SetColour(cr, std::fabs(v) < step / 2 ? kAxisColour : kGridColour);
    cairo_move_to(cr, scale.left, y);
    cairo_line_to(cr, scale.right, y);
    cairo_stroke(cr);
    SetColour(cr, kTextColour);
    Text(cr, AmountText(v, step, chart.value_prefix), scale.left - kTickLength - 4, y + 4,
         Align::Right, kTickSize);
  }

  // The axes, and the dates of the points, each where it leaves room for the last.
  SetColour(cr, kAxisColour);
  cairo_move_to(cr, scale.left - 0.5, scale.top);
  cairo_line_to(cr, scale.left - 0.5, scale.bottom + 0.5);
  cairo_line_to(cr, scale.right, scale.bottom + 0.5);
  cairo_stroke(cr);
  const std::size_t count = chart.dates.size();
  // Starts far to the left so that the first date gets its label. Each label then reserves its
  // right edge plus the gap: one 70 wide at 110.5 ends at 145.5, so the next may begin at 157.5.
  // Dates without room get no tick either.
  double free_from = -kChartWidth;
  cairo_set_font_size(cr, kTickSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = DateText(chart.dates[i]);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    const double x = std::round(scale.X(DayNumber(chart.dates[i]))) + 0.5;
    if (x - extents.x_advance / 2 < free_from) continue;
    free_from = x + extents.x_advance / 2 + kDateGap;
    SetColour(cr, kAxisColour);
    cairo_move_to(cr, x, scale.bottom);
    cairo_line_to(cr, x, scale.bottom + kTickLength);
    cairo_stroke(cr);
    SetColour(cr, kTextColour);
    Text(cr, text, x, scale.bottom + kTickLength + 16, Align::Centre, kTickSize);
  }

  // Axis labels.
  Text(cr, chart.x_label, (scale.left + scale.right) / 2, kChartHeight - 18, Align::Centre,
       kLabelSize);
  // The label is turned to read upwards; restoring brings back the page's coordinates for the
  // series.
  cairo_save(cr);
  cairo_translate(cr, 22, (scale.top + scale.bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  Text(cr, chart.y_label, 0, 0, Align::Centre, kLabelSize);
  cairo_restore(cr);

  // The series, the primary one last so that it lies on top.
  std::vector<const ChartSeries*> order;
  for (const ChartSeries& s : chart.series) order.push_back(&s);
  // The list holds pointers into the chart; the partition moves the primary series to the end and
  // keeps the order of the others.
  std::ranges::stable_partition(order, [](const ChartSeries* s) { return !s->primary; });
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const ChartSeries* s : order) {
    const std::size_t n = std::min(s->values.size(), count);
    SetColour(cr, s->colour);
    cairo_set_line_width(cr, s->primary ? kPrimaryLine : kOtherLine);
    // A point without a value breaks the line.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
      if (std::isnan(s->values[i])) {
        // This drops the current point, so the next cairo_line_to acts as a move. A value between
        // two gaps draws no line and shows by its marker alone.
        cairo_new_sub_path(cr);
        continue;
      }
      cairo_line_to(cr, scale.X(DayNumber(chart.dates[i])), scale.Y(s->values[i]));
    }
    cairo_stroke(cr);
    for (std::size_t i = 0; i < n; ++i) {
      if (std::isnan(s->values[i])) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, scale.X(DayNumber(chart.dates[i])), scale.Y(s->values[i]),
                s->primary ? kMarkerRadius + 1 : kMarkerRadius, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
}

cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
  const int fd = *static_cast<const int*>(closure);
  return WriteAllQuietly(fd, data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::string Reason(cairo_status_t status) {
  return status == CAIRO_STATUS_WRITE_ERROR ? std::strerror(errno) : cairo_status_to_string(status);
}

// Draws into an open file; the reason of a failure, or empty.
std::string DrawInto(int fd, const Chart& chart, ChartFormat format) {
  // Declared before the surface, so it is still there when the surface is destroyed, since an SVG
  // or PDF surface may write through it until then.
  int closure = fd;
  Surface surface;
  switch (format) {
    case ChartFormat::Png:
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kChartWidth, kChartHeight));
      break;
    case ChartFormat::Svg:
      surface.reset(
          cairo_svg_surface_create_for_stream(WriteToFd, &closure, kChartWidth, kChartHeight));
      break;
    case ChartFormat::Pdf:
      surface.reset(
          cairo_pdf_surface_create_for_stream(WriteToFd, &closure, kChartWidth, kChartHeight));
      break;
  }
  if (const cairo_status_t s = cairo_surface_status(surface.get()); s != CAIRO_STATUS_SUCCESS) {
    return Reason(s);
  }
  {
    const Context cr(cairo_create(surface.get()));
    Draw(cr.get(), chart);
    if (const cairo_status_t s = cairo_status(cr.get()); s != CAIRO_STATUS_SUCCESS) {
      return Reason(s);
    }
  }
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  // A PNG is painted in memory and written only here; the other formats stream, and finishing the
  // surface writes what is left and brings up late errors.
  if (format == ChartFormat::Png) {
    status = cairo_surface_write_to_png_stream(surface.get(), WriteToFd, &closure);
  } else {
    cairo_surface_finish(surface.get());
    status = cairo_surface_status(surface.get());
  }
  return status == CAIRO_STATUS_SUCCESS ? std::string{} : Reason(status);
}

}  // namespace

bool DrawChart(const Chart& chart, ChartFormat format, const std::string& path,
               std::string& error) {
  const std::size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // The spare is in the target's directory because rename cannot cross file systems. For
  // `out/a.png` the template is `out/.chart-XXXXXX`, and mkstemp replaces the X's in place.
  std::string spare = directory + ".chart-XXXXXX";
  dos::UniqueFd fd(::mkstemp(spare.data()));
  if (!fd.valid()) {
    error = std::strerror(errno);
    return false;
  }
  error = DrawInto(fd.get(), chart, format);
  // A new file of the user's, with the permissions the umask leaves.
  const mode_t umask_bits = ::umask(0);
  ::umask(umask_bits);
  // mkstemp gives access to the owner alone. The umask can be read only by setting it, hence the
  // two calls; with 022 the mode becomes 0644.
  if (error.empty() && ::fchmod(fd.get(), kFileMode & ~umask_bits) != 0) {
    error = std::strerror(errno);
  }
  // The data goes to disk before the rename gives it the target's name. EINVAL means that this
  // kind of file cannot be synced, which is no failure.
  if (error.empty() && ::fsync(fd.get()) != 0 && errno != EINVAL) error = std::strerror(errno);
  const int closed = fd.Reset();
  if (error.empty() && closed != 0) error = std::strerror(errno);
  if (error.empty() && ::rename(spare.c_str(), path.c_str()) != 0) error = std::strerror(errno);
  // A program draws a chart or two; no cache of the fonts outlives it.
  cairo_debug_reset_static_data();
  // Comes after cairo has let go of its fonts; DrawInto's surface and context are gone by then, as
  // both calls need.
  FcFini();
  if (!error.empty()) {
    ::unlink(spare.c_str());
    return false;
  }
  return true;
}

}  // namespace pc
