/*
 * Checks the built-in text pages as data, reading each string list line by line and drawing
 * nothing. One table-driven test holds the pages to exact line counts, widths and balanced markup;
 * the others look at the about text, the common layout of the key help and the start-up prompts.
 * The expected numbers and wordings are literals here, so an edit to a page's text usually needs
 * the matching edit in this file.
 */
#include "textui/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "textui/about_text.h"
#include "textui/frame.h"
#include "textui/markup.h"

namespace {

using namespace textui;

int Count(std::string_view line, char c) {
  return static_cast<int>(std::count(line.begin(), line.end(), c));
}

// A line matches only as a whole, markup bytes and leading blanks included; a part of a line does
// not count.
bool Holds(StringList list, std::string_view line) {
  for (int i = 0, n = ListCount(list); i < n; ++i) {
    if (ListItemView(list, i) == line) return true;
  }
  return false;
}

struct TextCase {
  const char* name;
  StringList list;
  int lines;
  int widest;  // visible columns the text may take where it is shown
};

// The lengths callers rely on, and markup that every line closes again.
TEST(Texts, LineCountsWidthsAndMarkup) {
  const TextCase cases[] = {
      {"about", AboutText(), 23, 62},
      {"help", HelpText, 156, 62},
      {"view keys", KeyHelpView, 12, 60},
      {"data entry keys", KeyHelpDataEntry, 15, 60},
      {"text entry keys", KeyHelpTextEntry, 14, 60},
      {"load/save keys", KeyHelpLoadSave, 17, 60},
      {"title page", TitlePage, 15, 44},  // the start-up window shows 44 columns
      {"copyright page", CopyrightPage, 75, 44},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is asserted before the loop, because the loop runs to the expected count and would
    // otherwise ask for items the list may not have. A failure ends the whole test, so the later
    // pages go unchecked.
    ASSERT_EQ(ListCount(c.list), c.lines);
    for (int i = 0; i < c.lines; ++i) {
      const std::string_view line = ListItemView(c.list, i);
      // Marks work in pairs, so an odd count means a highlight left open at the end of the line.
      EXPECT_EQ(Count(line, kHotMark) % 2, 0) << line;
      EXPECT_EQ(Count(line, kEmphMark) % 2, 0) << line;
      EXPECT_LE(VisibleLength(line), c.widest) << line;
      // The search starts at index 1, which allows the centring mark as the first character only.
      // An empty line passes, since a search from beyond the end finds nothing.
      EXPECT_EQ(line.find(kCentreMark, 1), std::string_view::npos) << line;
    }
  }
}

TEST(Texts, AboutTextHoldsTheVersionTitleAndSwitches) {
  const StringList about = AboutText();
  // The title comes back without its centring and highlight marks but with its closing blank,
  // which a viewer title relies on to follow it directly.
  EXPECT_EQ(AboutTitleOf(about).str(), "Ledgerly ");
  EXPECT_TRUE(Holds(about, "\x03Version 2.00"));
  EXPECT_TRUE(Holds(about, "LEDGERLY requires an IBM PC or compatible with 512Kb to run."));
  EXPECT_TRUE(Holds(about, "  Command Switches:"));
  EXPECT_TRUE(Holds(about, "    /NOMOUSE  Turn off mouse"));
  EXPECT_TRUE(Holds(about, "    /VER      Print version information"));
}

// Blank, centred highlighted heading, blank, key lines with the key name
// emphasised in a field of 12 columns, and the prompt last.
TEST(Texts, KeyHelpPagesShareOneShape) {
  const struct {
    StringList page;
    std::string_view heading;
    int keyLines;
  } pages[] = {
      {KeyHelpView, "LEDGERLY View Help", 6},
      {KeyHelpDataEntry, "LEDGERLY Data Entry Help", 5},
      {KeyHelpTextEntry, "LEDGERLY Text Entry Help", 7},
      {KeyHelpLoadSave, "LEDGERLY Load/Save Help", 10},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.heading);
    const int n = ListCount(p.page);
    EXPECT_EQ(ListItemView(p.page, 0), "");
    EXPECT_EQ(ListItemView(p.page, 1), "\x03~" + std::string(p.heading) + "~");
    EXPECT_EQ(ListItemView(p.page, 2), "");
    EXPECT_EQ(ListItemView(p.page, n - 1), "\x03Press any key or click mouse.");
    int keyLines = 0;
    for (int i = 3; i < n - 1; ++i) {
      const std::string_view line = ListItemView(p.page, i);
      // Blank lines and lines that open with anything but a key name are passed over and not
      // counted.
      if (line.empty() || line.front() != kEmphMark) continue;
      ++keyLines;
      const std::size_t close = line.find(kEmphMark, 1);
      ASSERT_NE(close, std::string_view::npos) << line;
      const std::size_t description = line.find_first_not_of(' ', close + 1);
      // The two marks around the key name take an index each but no column. In "\x02shift TAB\x02
      // Move" the description starts at index 14, which gives column 12. A key line without a
      // description fails here too.
      EXPECT_EQ(description - 2, 12u) << line;  // visible column of the description
    }
    EXPECT_EQ(keyLines, p.keyLines);
  }
  EXPECT_TRUE(Holds(KeyHelpView, "\x02\x18\x02           Move up one line."));
  EXPECT_TRUE(Holds(KeyHelpDataEntry, "\x02\x11\xC4\xD9\x02         Accept Entry"));
  EXPECT_TRUE(Holds(KeyHelpDataEntry, "\x03Press the highlight for any menu option"));
  EXPECT_TRUE(Holds(KeyHelpLoadSave, "\x02shift TAB\x02   Move to previous field"));
}

TEST(Texts, StartUpPagesEndWithThePrompt) {
  EXPECT_EQ(ListItemView(TitlePage, 1), "\x03~VISTREL~");
  EXPECT_EQ(ListItemView(TitlePage, 13), "\x03PRESS SPACE OR RIGHT MOUSE BUTTON");
  EXPECT_EQ(ListItemView(TitlePage, 14), "\x03TO CONTINUE");
  // The literal is in two pieces because a hex escape takes in every hex digit after it: written
  // as one, \x03C would be a single character and the C of "Chart" would be lost.
  EXPECT_TRUE(Holds(TitlePage,
                    "\x03"
                    "Chart your personal wealth"));
  EXPECT_TRUE(Holds(CopyrightPage, "\x03PRESS SPACE OR RIGHT MOUSE BUTTON"));
  EXPECT_TRUE(Holds(CopyrightPage, "\x03TO CONTINUE."));
}

}  // namespace
