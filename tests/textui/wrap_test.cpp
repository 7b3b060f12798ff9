/*
 * Checks re-flowing by wrapping small texts at narrow widths and comparing the resulting lines
 * exactly, then by wrapping the real help text at 56 columns and checking its general properties.
 * Each test goes through Wrapped, which sets the shared wrap width, builds a string list, runs
 * WrapText and turns the result back into strings. Words reduces a text to its word sequence, so
 * that source and result can be compared whatever their line breaks.
 */
#include "textui/wrap.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "texts_fixture.h"
#include "textui/markup.h"
#include "textui/texts.h"

namespace {

using namespace textui;
using texts_test::ListOf;

// Copies each item into a string of its own, so the result outlives the list it was read from.
std::vector<std::string> Lines(StringList list) {
  std::vector<std::string> lines;
  for (int i = 0, n = ListCount(list); i < n; ++i) {
    lines.emplace_back(ListItemView(list, i));
  }
  return lines;
}

std::vector<std::string> Wrapped(const std::vector<std::string>& source, int width) {
  // The width is module state and is not put back, so a test that calls WrapText directly would
  // run with the width of whichever test came before.
  Wrap().WrapWidth = static_cast<std::uint16_t>(width);
  std::vector<std::uint8_t> out;
  const std::vector<std::uint8_t> in = ListOf(source);
  WrapText(in, out);
  // The output must close itself with the end mark, as ListOf does for the input.
  EXPECT_EQ(out.back(), kListEnd);
  return Lines(out);
}

// The words of a text in order, blanks and tabs as separators.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (std::string line : lines) {
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
  }
  return words;
}

TEST(WrapText, JoinsAParagraphAndBreaksItAtTheWidth) {
  const std::vector<std::string> source = {
      "The quick brown fox jumps over",
      "the lazy dog and runs away into",
      "the woods.",
  };
  // "jumps over the lazy " fills the 20 columns exactly. "dog and runs away " has 18, and "into "
  // would make it 23, so that word moves down.
  const std::vector<std::string> expected = {
      "The quick brown fox ",  // 20 columns with its closing blank
      "jumps over the lazy ",
      "dog and runs away ",
      "into the woods. ",
  };
  EXPECT_EQ(Wrapped(source, 20), expected);
}

TEST(WrapText, CentredAndIndentedLinesStartNewLines) {
  const std::vector<std::string> source = {
      "alpha beta gamma delta epsilon",
      "\x03~Title~",
      "zeta eta theta iota kappa lambda",
      "  indented line",
      "\tafter a tab",
  };
  // "delta epsilon " stays short because the centred title may not join it. Leading blanks and
  // tabs are kept in the output, as they mark the start of a new line.
  const std::vector<std::string> expected = {
      "alpha beta gamma ", "delta epsilon ",   "\x03~Title~ ",   "zeta eta theta iota ",
      "kappa lambda ",     "  indented line ", "\tafter a tab ",
  };
  EXPECT_EQ(Wrapped(source, 20), expected);
}

// A paragraph flushed by a blank line is followed by that one blank line
// only, as is a blank line with nothing pending.
TEST(WrapText, BlankLinesSeparateParagraphsOnceEach) {
  const std::vector<std::string> source = {
      "one two three four five six seven", "", "eight nine", "", "", "ten",
  };
  const std::vector<std::string> expected = {
      "one two three four ", "five six seven ", "", "eight nine ", "", "", "ten ",
  };
  EXPECT_EQ(Wrapped(source, 20), expected);
}

// A break at a tab carries the tab to the next line. "aaaa\tbbbb" has 9 characters and "\tcccc"
// would bring it to 14, over the 12 allowed; the first line therefore ends without the usual
// closing blank.
TEST(WrapText, TabsSeparateWords) {
  const std::vector<std::string> source = {"aaaa\tbbbb\tcccc\tdddd"};
  const std::vector<std::string> out = Wrapped(source, 12);
  // Asserted, because the checks below index both lines.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "aaaa\tbbbb");
  EXPECT_EQ(out[1], "\tcccc\tdddd ");
}

TEST(WrapText, AWordLongerThanTheWidthKeepsALineOfItsOwn) {
  const std::string word(30, 'W');
  const std::vector<std::string> source = {
      "short words then " + word + " and more",
      word,
      "\x03" + word,
  };
  const std::vector<std::string> out = Wrapped(source, 12);
  // "then " is flushed early, since the 30-character word does not fit behind it. That word is
  // left whole on a line wider than 12, and normal filling resumes with "and more ".
  const std::vector<std::string> expected = {
      "short words ", "then ", word + " ", "and more ", word + " ", "\x03" + word + " ",
  };
  EXPECT_EQ(out, expected);
  // A word cut in two would show up as two words here, and a dropped one as a gap.
  EXPECT_EQ(Words(out), Words(source));
}

TEST(WrapText, TheHelpTextFitsTheViewerAndLosesNoWord) {
  const std::vector<std::string> out = Wrapped(Lines(HelpText), 56);
  EXPECT_EQ(Words(out), Words(Lines(HelpText)));
  int centred = 0;
  for (const std::string& line : out) {
    EXPECT_LE(VisibleLength(line), 56) << line;
    if (!line.empty()) {
      // A line broken at a tab would lack this blank, so the help text must not break at one.
      EXPECT_EQ(line.back(), ' ') << line;
    }
    // The empty check comes first because front() needs at least one character.
    centred += !line.empty() && line.front() == kCentreMark;
  }
  // Every centred line of the source is a line of its own, still centred.
  int sourceCentred = 0;
  for (const std::string& line : Lines(HelpText)) {
    sourceCentred += !line.empty() && line.front() == kCentreMark;
  }
  EXPECT_EQ(centred, sourceCentred);
  // The heading keeps index 1, so the line above it still yields exactly one line.
  EXPECT_EQ(out[1], std::string(ListItemView(HelpText, 1)) + " ");
}

}  // namespace
