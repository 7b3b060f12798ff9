// What the terminal sends, decoded into PC keys and mouse reports; PC colours
// on terminals of each depth.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/decode.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/terminal_front_end.h"

namespace {

using namespace pc::terminal;

std::vector<std::uint16_t> Words(std::string_view bytes, bool quiet_after = true) {
  Decoder d;
  d.Feed(bytes);
  if (quiet_after) {
    d.Flush();
  }
  std::vector<std::uint16_t> words;
  for (const Event& e : d.Take()) {
    if (e.kind == Event::Kind::Key) {
      words.push_back(KeyWordOf(e.key));
    }
  }
  return words;
}

TEST(TerminalDecoder, SequencesOfCommonTerminalsGiveBiosKeyWords) {
  const struct {
    std::string bytes;
    std::uint16_t word;
  } cases[] = {
      {"a", 0x1E61},         {"A", 0x1E41},         {"\r", 0x1C0D},         {"\t", 0x0F09},
      {"\x1b[Z", 0x0F00},    {"\x7f", 0x0E08},      {"\x1b", 0x011B},       {"\x1b[A", 0x4800},
      {"\x1bOB", 0x5000},    {"\x1b[D", 0x4B00},    {"\x1b[C", 0x4D00},     {"\x1b[1;5D", 0x7300},
      {"\x1b[1;5C", 0x7400}, {"\x1b[H", 0x4700},    {"\x1b[F", 0x4F00},     {"\x1b[1~", 0x4700},
      {"\x1b[4~", 0x4F00},   {"\x1b[5~", 0x4900},   {"\x1b[6~", 0x5100},    {"\x1b[2~", 0x5200},
      {"\x1b[3~", 0x5300},   {"\x1bOP", 0x3B00},    {"\x1b[[A", 0x3B00},    {"\x1b[15~", 0x3F00},
      {"\x1b[21~", 0x4400},  {"\x1b[1;2P", 0x5400}, {"\x1b[15;5~", 0x6200}, {"\x1bs", 0x1F00},
      {"\x1bS", 0x1F00},     {"\x01", 0x1E01},      {"\x13", 0x1F13},       {" ", 0x3920},
      {"\xc3\xa9", 0x0082},  // é is 82h in code page 437
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Words(c.bytes), std::vector<std::uint16_t>{c.word});
  }
}

TEST(TerminalDecoder, UnknownSequencesAreDroppedWholeNeverTypedAsText) {
  EXPECT_TRUE(Words("\x1b[?1;2c").empty());  // a reply to a query
  EXPECT_TRUE(Words("\x1b[99~").empty());
  EXPECT_TRUE(Words("\x1b[M !!").empty());  // a legacy mouse report
  EXPECT_EQ(Words("\x1b[200~x"), std::vector<std::uint16_t>{0x2D78});
}

TEST(TerminalDecoder, AnUnfinishedSequenceWaitsForMoreBytes) {
  Decoder d;
  d.Feed("\x1b[");
  EXPECT_TRUE(d.Take().empty());
  EXPECT_TRUE(d.Pending());
  d.Feed("B");
  const auto events = d.Take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key.key, pc::PcKey::Down);
  d.Feed("\x1b");  // a lone Esc only once the terminal is quiet
  EXPECT_TRUE(d.Take().empty());
  d.Flush();
  ASSERT_EQ(d.Take().size(), 1u);
}

TEST(TerminalDecoder, SgrMouseReportsTrackButtonsAndPosition) {
  Decoder d;
  d.Feed("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m\x1b[<2;1;1M\x1b[<64;3;3M");
  const auto events = d.Take();
  ASSERT_EQ(events.size(), 4u);  // the wheel is not a button of the PC's mouse
  EXPECT_EQ(events[0].mouse, (MouseEvent{9, 4, 1}));
  EXPECT_EQ(events[1].mouse, (MouseEvent{11, 5, 1}));
  EXPECT_EQ(events[2].mouse, (MouseEvent{11, 5, 0}));
  EXPECT_EQ(events[3].mouse, (MouseEvent{0, 0, 2}));
}

TEST(TerminalPalette, AttributesMapToTheNearestColoursTheTerminalHas) {
  // Light grey on blue, with bit 7 as a bright background.
  EXPECT_EQ(MapAttribute(0x17, ColourDepth::Sixteen), (TerminalColours{7, 4, false}));
  EXPECT_EQ(MapAttribute(0x9E, ColourDepth::Sixteen), (TerminalColours{11, 12, false}));
  EXPECT_EQ(MapAttribute(0x1E, ColourDepth::Eight), (TerminalColours{3, 4, true}));
  EXPECT_EQ(MapAttribute(0x9E, ColourDepth::Eight), (TerminalColours{3, 4, true}));
  const TerminalColours deep = MapAttribute(0x1F, ColourDepth::TwoFiftySix);
  EXPECT_EQ(deep.foreground, 231);  // white
  EXPECT_EQ(deep.background, Nearest256(0x0000AA));
  EXPECT_EQ(Nearest256(0xAA5500), 130);  // brown: 175, 95, 0
}

}  // namespace
