#include "textui/textbuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textui::TextBuffer;

TEST(TextBuffer, EveryAppendLeavesAClosedList) {
  TextBuffer buffer;
  EXPECT_EQ(textui::ListCount(buffer.Lines()), 0);
  textui::AppendLine(buffer, "one");
  textui::AppendBlankLines(buffer, 2);
  textui::AppendLine(buffer, std::string(300, 'x'));  // cut to 254
  const textui::StringList lines = buffer.Lines();
  EXPECT_EQ(textui::ListCount(lines), 4);
  EXPECT_EQ(textui::ListItem(lines, 0), "one");
  EXPECT_EQ(textui::ListItem(lines, 1), "");
  EXPECT_EQ(textui::ListItemView(lines, 3).size(), 254u);
  EXPECT_EQ(lines.back(), textui::kListEnd);
  EXPECT_EQ(textui::ListSize(lines), 1 + 4 + 1 + 1 + 255);
}

TEST(TextBuffer, ALongDocumentStopsAtTheEndOfTheBlock) {
  TextBuffer buffer;
  const std::string line(254, 'y');
  for (int i = 0; i < 300; ++i) textui::AppendLine(buffer, line);
  // 256 lines of 255 bytes fill 65,280 bytes; the next would not leave room
  // for the closing FFh.
  EXPECT_TRUE(buffer.full);
  EXPECT_EQ(textui::ListCount(buffer.Lines()), 256);
  textui::AppendLine(buffer, "short");  // nothing after a dropped line
  EXPECT_EQ(textui::ListCount(buffer.Lines()), 256);
  EXPECT_EQ(buffer.block.size(), textui::kTextBufferSize);
  EXPECT_EQ(buffer.block[buffer.cursor], textui::kListEnd);
}

TEST(TextBuffer, FillsUpToTheLastByte) {
  TextBuffer buffer;
  // 65,519 bytes of lines leave exactly the last byte for FFh.
  const std::string line(254, 'z');  // 255 bytes each
  for (int i = 0; i < 256; ++i) textui::AppendLine(buffer, line);
  textui::AppendLine(buffer, std::string(65519 - 256 * 255 - 1, 'w'));
  EXPECT_FALSE(buffer.full);
  EXPECT_EQ(buffer.cursor, textui::kTextBufferSize - 1);
  textui::AppendBlankLines(buffer, 1);
  EXPECT_TRUE(buffer.full);
}

}  // namespace
