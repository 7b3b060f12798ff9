/*
 * Two tables drive the mask code: one expands stars in place into question marks, the other
 * matches file names against masks already written out in that expanded form, so the second test
 * does not depend on the first.
 */
#include "textui/mask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textui::ExpandMask;
using textui::MaskMatches;

// A star fills what is left of an eight-character name or a three-character extension: "AB*" gets
// six marks, and ten letters are cut to eight.
TEST(ExpandMask, StarsBecomeRunsOfQuestionMarks) {
  const struct {
    const char* mask;
    const char* expanded;
  } cases[] = {
      {"*.RPT", "????????.RPT"},  {"*", "???"},
      {"*.*", "????????.???"},    {"AB*.LDG", "AB??????.LDG"},
      {"*.R*", "????????.R??"},   {"BUDGET94.LDG", "BUDGET94.LDG"},
      {"*.TEXT", "????????.TEX"}, {"ABCDEFGHIJ*.X", "ABCDEFGH.X"},
  };
  for (const auto& c : cases) {
    std::string mask = c.mask;
    ExpandMask(mask);
    EXPECT_EQ(mask, c.expanded) << c.mask;
  }
}

TEST(MaskMatches, NamesAgainstExpandedMasks) {
  const struct {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"????????.RPT", "A.RPT", true},
      {"????????.RPT", "BUDGET94.RPT", true},
      {"????????.RPT", "DATA.RP", false},
      {"????????.RPT", "RPT", false},
      {"????????.???", "DATA.TXT", true},
      {"????????.???", "README", false},
      {"????????.???", "A.B", false},
      // Without regard to case, both ways.
      {"????????.LDG", "budget.ldg", true},
      {"????????.LDG", "BUDGET.LDG", true},
      {"????????.ldg", "Budget.Ldg", true},
      // The host's longer names and inner dots.
      {"????????.LDG", "household2024.ldg", true},
      {"????????.LDG", "my.budget.ldg", true},
      {"????????.LDG", "my.ldg.bak", false},
      {"????????.???", "notes.markdown", true},
      // Fixed characters still have to be there.
      {"AB??????.LDG", "ABSOLUTELY.LDG", true},
      {"AB??????.LDG", "XBSOLUTELY.LDG", false},
      {"A???.LDG", "ABCDEF.LDG", false},
      {"BUDGET.LDG", "budget.ldg", true},
      {"BUDGET.LDG", "BUDGET1.LDG", false},
      {"???", "ABC", true},
      {"???", "AB", false},
      {"???", "ABC.D", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
  }
}

}  // namespace
