// The host's plotter: charts drawn into PNG, SVG and PDF files.
#include "platform/host/chart_plotter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLineColour = 0x1F4E9A;

pc::Chart RisingChart() {
  return pc::Chart{.title = "Net worth over time",
                   .x_label = "Date",
                   .y_label = "Amount ($)",
                   .value_prefix = "$",
                   .dates = {{2026, 1, 1}, {2026, 2, 1}, {2026, 12, 1}},
                   .series = {{"Net worth", {0, 1000, 3000}, kLineColour, true},
                              {"Debts", {500, 400, 100}, 0xC0392B, false}}};
}

class ChartPlotter : public ::testing::Test {
 protected:
  testsupport::TempDir temp_{"chart_test"};
  const fs::path dir_ = temp_.Path();
};

// The line of a rising series runs across the plot, from low on the left to
// high on the right.
TEST_F(ChartPlotter, PngHoldsTheRisingLine) {
  const fs::path file = dir_ / "worth.png";
  std::string error;
  ASSERT_TRUE(pc::DrawChart(RisingChart(), pc::ChartFormat::Png, file.string(), error)) << error;
  const testsupport::RgbImage image = testsupport::ReadRgbPng(file);
  ASSERT_EQ(image.width, static_cast<std::uint32_t>(pc::kChartWidth));
  ASSERT_EQ(image.height, static_cast<std::uint32_t>(pc::kChartHeight));

  // Below the legend, above the dates; inside the axes.
  const std::uint32_t top = 80, bottom = image.height - 80, left = 120, right = image.width - 50;
  std::vector<std::uint32_t> line_at;  // the line's highest row in each column
  for (std::uint32_t x = left; x < right; ++x) {
    std::uint32_t found = 0;
    for (std::uint32_t y = top; y < bottom && found == 0; ++y) {
      if (image.At(x, y) == kLineColour) found = y;
    }
    ASSERT_NE(found, 0u) << "no line in column " << x;
    line_at.push_back(found);
  }
  EXPECT_GT(line_at.front(), line_at.back() + 200);
  for (std::size_t i = 1; i < line_at.size(); ++i) {
    EXPECT_LE(line_at[i], line_at[i - 1] + 3) << "the line falls at column " << left + i;
  }
  EXPECT_EQ(image.At(image.width - 5, image.height / 2), 0xFFFFFFu);
}

TEST_F(ChartPlotter, SvgAndPdfFromTheSameDrawing) {
  std::string error;
  ASSERT_TRUE(pc::DrawChart(RisingChart(), pc::ChartFormat::Svg, (dir_ / "w.svg").string(), error));
  ASSERT_TRUE(pc::DrawChart(RisingChart(), pc::ChartFormat::Pdf, (dir_ / "w.pdf").string(), error));
  const std::string svg = temp_.Get("w.svg");
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 40);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_TRUE(temp_.Get("w.pdf").starts_with("%PDF-"));
}

// A chart goes into its place whole: an old file stays until then, and a
// chart that cannot be written leaves nothing behind.
TEST_F(ChartPlotter, FailuresLeaveNothingHalfWritten) {
  std::string error;
  EXPECT_FALSE(pc::DrawChart(RisingChart(), pc::ChartFormat::Png,
                             (dir_ / "missing" / "w.png").string(), error));
  EXPECT_EQ(error, "No such file or directory");
  fs::create_directory(dir_ / "taken.png");
  EXPECT_FALSE(
      pc::DrawChart(RisingChart(), pc::ChartFormat::Png, (dir_ / "taken.png").string(), error));
  EXPECT_EQ(error, "Is a directory");

  temp_.Put("old.png", "the old chart");
  ASSERT_TRUE(
      pc::DrawChart(RisingChart(), pc::ChartFormat::Png, (dir_ / "old.png").string(), error));
  EXPECT_EQ(testsupport::ReadRgbPng(dir_ / "old.png").width,
            static_cast<std::uint32_t>(pc::kChartWidth));
  EXPECT_EQ(temp_.Names(), (std::vector<std::string>{"old.png", "taken.png"}));
}

}  // namespace
