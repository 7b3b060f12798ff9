// What the terminal sends, decoded into PC keys and mouse reports; PC colours
// on terminals of each depth and none; where the screen goes on terminals of
// each size; the wheel.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/host/wheel.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/terminal/decode.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/rewrite.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/viewport.h"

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
  d.Feed("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m\x1b[<2;1;1M");
  const auto events = d.Take();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].mouse, (MouseEvent{9, 4, 1}));
  EXPECT_EQ(events[1].mouse, (MouseEvent{11, 5, 1}));
  EXPECT_EQ(events[2].mouse, (MouseEvent{11, 5, 0}));
  EXPECT_EQ(events[3].mouse, (MouseEvent{0, 0, 2}));
}

TEST(TerminalDecoder, TheWheelTurnsInNotchesAndPressesNoButton) {
  Decoder d;
  // Away, towards, its release (nothing), a tilt (nothing), then a click.
  d.Feed("\x1b[<64;3;4M\x1b[<65;5;6M\x1b[<65;5;6m\x1b[<66;5;6M\x1b[<0;1;1M");
  const auto events = d.Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Event::Kind::Wheel);
  EXPECT_EQ(events[0].notches, -1);
  EXPECT_EQ(events[0].mouse, (MouseEvent{2, 3, 0}));
  EXPECT_EQ(events[1].notches, 1);
  EXPECT_EQ(events[2].kind, Event::Kind::Mouse);
  EXPECT_EQ(events[2].mouse.buttons, 1);
}

// Broken characters and sequences cost only their own bytes; numbers no
// terminal sends end their sequence without a key.
TEST(TerminalDecoder, BrokenOrOversizedInputNeverSwallowsWhatFollows) {
  const struct {
    std::string bytes;
    std::vector<std::uint16_t> words;
  } cases[] = {
      {"\xc3\x1b[A", {pc::kKeyUp}},
      {"\xff\xff"
       "ab",
       {0x1E61, 0x3062}},
      {"\xe2\x94"
       "a",
       {0x1E61}},  // a character cut short
      {"\xc0\xaf"
       "a",
       {0x1E61}},  // an overlong '/'
      {"\xed\xa0\x80"
       "a",
       {0x1E61}},  // a surrogate
      {"\x1b\xff"
       "a",
       {pc::kKeyEsc, 0x1E61}},
      {"\x1b[9999999999~a", {0x1E61}},
      {"\x1b[1;99999999999C"
       "a",
       {0x1E61}},
      {"\x1b[" + std::string(100, '1') + "~a", {0x1E61}},
      {"\x1b[12\r", {0x1C0D}},  // a sequence broken off by a control byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Words(c.bytes), c.words);
  }
  // The same when the bytes come one at a time.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Decoder d;
    for (const char b : c.bytes) {
      d.Feed(std::string_view(&b, 1));
    }
    d.Flush();
    std::vector<std::uint16_t> words;
    for (const Event& e : d.Take()) {
      words.push_back(KeyWordOf(e.key));
    }
    EXPECT_EQ(words, c.words);
  }
  Decoder d;
  d.Feed("\x1b[<0;300000000;5M\x1b[<0;5;70000M");
  EXPECT_TRUE(d.Take().empty());
}

TEST(TerminalDecoder, APasteIsTextEvenWhereItLooksLikeKeys) {
  // Esc inside the paste is dropped, so "[B" is typed; CR LF is one Enter;
  // after the end mark Esc [ B is Down again. The end mark may come in pieces.
  Decoder d;
  d.Feed("\x1b[200~a\x1b[B\r\n\tb\x1b[2");
  d.Feed("01~\x1b[B");
  std::vector<std::uint16_t> words;
  for (const Event& e : d.Take()) {
    words.push_back(KeyWordOf(e.key));
  }
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0x1E61, 0x1A5B, 0x3042, 0x1C0D, 0x0F09, 0x3062,
                                               pc::kKeyDown}));
  // A quiet moment inside the end mark does not leave the decoder pasting.
  d.Feed("\x1b[200~a\x1b[20");
  d.Flush();
  d.Feed("1~\x1b[B");
  words.clear();
  for (const Event& e : d.Take()) {
    words.push_back(KeyWordOf(e.key));
  }
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0x1E61, pc::kKeyDown}));
}

TEST(TerminalDecoder, SingleByteLocalesDropOnlyBytesTheyLack) {
  // The test runs in the C locale, which has no characters beyond ASCII.
  Decoder d(InputEncoding::LocaleBytes);
  d.Feed("\xe9\xc3\x1b[Aa");
  d.Flush();
  std::vector<std::uint16_t> words;
  for (const Event& e : d.Take()) {
    words.push_back(KeyWordOf(e.key));
  }
  EXPECT_EQ(words, (std::vector<std::uint16_t>{pc::kKeyUp, 0x1E61}));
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
  EXPECT_EQ(MapAttribute(0x1E, ColourDepth::Direct), (TerminalColours{0xFFFF55, 0x0000AA, false}));
  EXPECT_EQ(MapAttribute(0x86, ColourDepth::Direct), (TerminalColours{0xAA5500, 0x555555, false}));
}

TEST(TerminalPalette, WithoutColoursHighlightsStayApart) {
  const struct {
    std::uint8_t attribute;
    MonoLook look;
  } cases[] = {
      {0x07, {}},                                    // plain text
      {0x0F, {.bold = true}},                        // bright text
      {0x70, {.reverse = true}},                     // a dialog
      {0x74, {.reverse = true}},                     // the focused menu item ...
      {0x30, {}},                                    // ... and the others
      {0x7E, {.underline = true, .reverse = true}},  // a hot key in a dialog
      {0x4B, {.bold = true}},                        // the title on the desktop
      {0x44, {.blank = true}},                       // a block in its own colour
      {0x77, {.blank = true, .reverse = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(MonoAttribute(c.attribute), c.look);
  }
}

TEST(TerminalBlack, TheStringsForColourZeroAreReplacedHoweverTheyArrive) {
  const std::vector<Replacement> black = {{"\x1b[30m", "\x1b[38:2::0:0:0m"},
                                          {"\x1b[40m", "\x1b[48:2::0:0:0m"}};
  const struct {
    std::vector<std::string> pieces;
    std::string sent;
  } cases[] = {
      {{"a\x1b[30mb\x1b[40m"}, "a\x1b[38:2::0:0:0mb\x1b[48:2::0:0:0m"},
      {{"a\x1b[3", "0mb"}, "a\x1b[38:2::0:0:0mb"},
      {{"\x1b", "[", "4", "0", "m"}, "\x1b[48:2::0:0:0m"},
      {{"\x1b[30m\x1b[40m"}, "\x1b[38:2::0:0:0m\x1b[48:2::0:0:0m"},
      {{"\x1b\x1b[3", "0m"}, "\x1b\x1b[38:2::0:0:0m"},
      // Other colours and longer numbers pass as they are.
      {{"\x1b[31m\x1b[3", "00m\x1b[4", "7m"}, "\x1b[31m\x1b[300m\x1b[47m"},
      {{"\x1b[38:2::0:0:170m"}, "\x1b[38:2::0:0:170m"},
      // The stream ends inside what could have been one.
      {{"x\x1b[4"}, "x\x1b[4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    StreamRewriter rewriter(black);
    std::string sent;
    for (const std::string& piece : c.pieces) {
      sent += rewriter.Feed(piece);
    }
    sent += rewriter.Flush();
    EXPECT_EQ(sent, c.sent);
  }
  // Only the bytes that may start one wait for the next piece.
  StreamRewriter rewriter(black);
  EXPECT_EQ(rewriter.Feed("ab\x1b[3"), "ab");
  EXPECT_EQ(rewriter.Feed("1m"), "\x1b[31m");
  EXPECT_EQ(rewriter.Flush(), "");
}

TEST(TerminalBlack, TheRgbFormOfBlackFollowsTheEntrysSyntax) {
  const struct {
    std::string one, two;
    std::optional<std::string> zero;
  } cases[] = {
      {"\x1b[38:2::0:1:0m", "\x1b[38:2::0:2:0m", "\x1b[38:2::0:0:0m"},
      {"\x1b[48;2;1;0;0m", "\x1b[48;2;2;0;0m", "\x1b[48;2;0;0;0m"},
      {"\x1b[38;5;1m", "\x1b[38;5;12m", std::nullopt},  // not one digit apart
      {"\x1b[31m\x1b[1m", "\x1b[32m\x1b[2m", std::nullopt},
      {"\x1b[38:2::0:1:0m", "\x1b[38:2::0:3:0m", std::nullopt},
      {"\x1b[30m", "\x1b[30m", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.one);
    EXPECT_EQ(RgbZeroFrom(c.one, c.two), c.zero);
  }
  // From the terminfo entries: only those that send black as a palette index.
  const std::vector<Replacement> direct = BlackAsRgb("xterm-direct");
  ASSERT_EQ(direct.size(), 2U);
  EXPECT_EQ(direct[0].from, "\x1b[30m");
  EXPECT_EQ(direct[0].to, "\x1b[38:2::0:0:0m");
  EXPECT_EQ(direct[1].from, "\x1b[40m");
  EXPECT_EQ(direct[1].to, "\x1b[48:2::0:0:0m");
  EXPECT_EQ(BlackAsRgb("xterm-direct2").at(0).to, "\x1b[38:2:0:0:0m");
  EXPECT_EQ(BlackAsRgb("xterm-direct256").at(0).to, "\x1b[38:2::0:0:0m");  // indices below 256
  EXPECT_TRUE(BlackAsRgb("xterm-256color").empty());
}

TEST(TerminalGlyphs, FramesBlocksAndArrowsHaveLineDrawingStandIns) {
  EXPECT_EQ(LineDrawingFor(U'═'), 'q');
  EXPECT_EQ(LineDrawingFor(U'╔'), 'l');
  EXPECT_EQ(LineDrawingFor(U'█'), '0');
  EXPECT_EQ(LineDrawingFor(U'▒'), 'a');
  EXPECT_EQ(LineDrawingFor(U'↑'), '-');
  EXPECT_EQ(LineDrawingFor(U'é'), std::nullopt);
}

// A screen of `rows` rows of 80 cells of one kind, with text written on it.
struct TestScreen {
  explicit TestScreen(int rows = 25) : cells(static_cast<std::size_t>(rows) * 160) {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = 0xDB;
      cells[i + 1] = 0x44;
    }
  }
  void Write(int row, int col, std::string_view text, std::uint8_t attribute = 0x4B) {
    for (const char c : text) {
      const std::size_t at = static_cast<std::size_t>((row * 80 + col++) * 2);
      cells[at] = static_cast<std::uint8_t>(c);
      cells[at + 1] = attribute;
    }
  }
  std::span<const std::uint8_t> Row(int row) const {
    return std::span(cells).subspan(static_cast<std::size_t>(row) * 160, 160);
  }
  std::vector<std::uint8_t> cells;
};

TEST(TerminalViewport, TheTitleRowIsTextOnOneRepeatedCell) {
  TestScreen s;
  s.Write(0, 1, "Vistrel");
  s.Write(0, 70, "Ledgerly ");
  EXPECT_EQ(TitleOfRow(s.Row(0)), "Vistrel - Ledgerly");
  EXPECT_EQ(TitleOfRow(s.Row(1)), "");  // nothing written
  s.Write(0, 40, "\xC4");               // a line is not text
  EXPECT_EQ(TitleOfRow(s.Row(0)), "");
  s.Write(1, 1, "Vistrel");
  s.Write(1, 70, "Ledgerly", 0x4E);  // text in two colours is not a title
  EXPECT_EQ(TitleOfRow(s.Row(1)), "");
}

TEST(TerminalViewport, AShortTerminalLeavesOutTheRowThatHoldsLess) {
  TestScreen framed;
  framed.Write(0, 1, "Vistrel");
  framed.Write(24, 1, "Help for the item", 0x0C);
  TestScreen start_page;  // both rows of one cell repeated: the top goes
  TestScreen busy_top;
  busy_top.Write(0, 10, "\xC4\xC4 a box over the title row");
  const struct {
    const char* name;
    const TestScreen& screen;
    int lines, cols;
    std::optional<ScreenPlacement> placement;
  } cases[] = {
      {"fits", framed, 25, 80, ScreenPlacement{0, 25, 0, 0}},
      {"larger", framed, 43, 132, ScreenPlacement{0, 25, 9, 26}},
      {"title row", framed, 24, 80, ScreenPlacement{1, 24, 0, 0}},
      {"start page", start_page, 24, 80, ScreenPlacement{1, 24, 0, 0}},
      {"busy top", busy_top, 24, 80, ScreenPlacement{0, 24, 0, 0}},
      {"short and wide", framed, 24, 100, ScreenPlacement{1, 24, 0, 10}},
      {"two rows short", framed, 23, 80, std::nullopt},
      {"narrow", framed, 25, 79, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceScreen(c.screen.cells, 80, 25, c.lines, c.cols), c.placement);
  }
}

TEST(TerminalViewport, TheNoticeWrapsAtBlanksOrTakesAShorterText) {
  const std::string texts[] = {"ledgerly needs a terminal of at least 80x24.", "Needs 80x24.",
                               "80x24"};
  EXPECT_EQ(FitNotice(texts, 60, 20),
            (std::vector<std::string>{"ledgerly needs a terminal of at least 80x24."}));
  EXPECT_EQ(FitNotice(texts, 20, 3),
            (std::vector<std::string>{"ledgerly needs a", "terminal of at least", "80x24."}));
  EXPECT_EQ(FitNotice(texts, 20, 2), (std::vector<std::string>{"Needs 80x24."}));
  EXPECT_EQ(FitNotice(texts, 5, 1), (std::vector<std::string>{"80x24"}));
  EXPECT_TRUE(FitNotice(texts, 4, 10).empty());  // never a word cut in two
  EXPECT_TRUE(FitNotice(texts, 0, 0).empty());
}

TEST(Wheel, ANotchGivesThreeArrowKeysInProgramsThatScroll) {
  pc::Reset();
  pc::ResetWheel();
  pc::TurnWheel(1);
  EXPECT_TRUE(pc::KeyBufferEmpty());  // not asked for
  pc::Wheel().scrolls = true;
  pc::TurnWheel(1);
  pc::TurnWheel(-1);
  std::vector<std::uint16_t> keys;
  while (!pc::KeyBufferEmpty()) {
    pc::Regs r;
    pc::Interrupt(0x16, r);
    keys.push_back(r.ax);
  }
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{pc::kKeyDown, pc::kKeyDown, pc::kKeyDown, pc::kKeyUp,
                                              pc::kKeyUp, pc::kKeyUp}));
  pc::TurnWheel(-2'000'000'000);  // a spin faster than the program reads fills the buffer
  EXPECT_FALSE(pc::KeyBufferEmpty());
  pc::ResetWheel();
}

}  // namespace
