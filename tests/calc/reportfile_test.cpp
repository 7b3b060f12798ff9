/*
 * Checks how a document line becomes a line of the report file: markup characters vanish, a line
 * marked \x03 is centred in 65 columns, and CR LF is added.
 */
#include "calc/reportfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReportFile, LinesLoseTheirMarkupAndCentredLinesTake65Columns) {
  struct Case {
    std::string line, bytes;
  };
  const std::string c65(65, 'c');
  // An odd space goes to the right: "Ratio: 7" leaves 57, split 28 and 29. Text wider than 65 is
  // not cut.
  const Case cases[] = {
      {"\x03\x02How You Stand", std::string(26, ' ') + "How You Stand" + std::string(26, ' ')},
      {"\x03~Ratio: 7", std::string(28, ' ') + "Ratio: 7" + std::string(29, ' ')},
      {"\x03" + c65, c65},
      {"\x03~ " + std::string(66, '-'), " " + std::string(66, '-')},
      {"\x03", std::string(65, ' ')},
      {"Plain ~line~ with \x02"
       "emphasis\x02",
       "Plain line with emphasis"},
      {"\x02\x03"
       "centred once the markup is gone",
       std::string(17, ' ') + "centred once the markup is gone" + std::string(17, ' ')},
      {"\x0C", "\x0C"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(calc::ReportFileLine(c.line), c.bytes + "\r\n");
}

}  // namespace
