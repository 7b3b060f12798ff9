/*
 * Checks the conversions between code page 437 bytes, Unicode characters and UTF-8 text. Single
 * codes come first, then whole strings, some of them malformed or without a matching code. The
 * last test feeds one converter in pieces, where each result depends on the calls before it.
 */
#include "platform/machine/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, MapsEveryCodeToADistinctCharacterAndBack) {
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = pc::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (code < 0x20 || code == 0x7F) {
      EXPECT_GE(ch, 0x80u) << code;  // a glyph, not a control
    }
    EXPECT_EQ(pc::UnicodeToCp437(ch), code) << code;
  }
  // Code 0 shows as a blank but stays out of the loop above: the blank maps back to 20h, so 0
  // cannot make the round trip.
  EXPECT_EQ(pc::Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(pc::UnicodeToCp437(U' '), 0x20);
  // Two characters lead to 0Ah: the glyph of that code, checked in the loop, and the line feed
  // itself.
  EXPECT_EQ(pc::UnicodeToCp437(U'\n'), 0x0A);
  EXPECT_FALSE(pc::UnicodeToCp437(U'€').has_value());
}

TEST(Cp437, KnownCharacters) {
  EXPECT_EQ(pc::Cp437ToUnicode(0x01), U'☺');
  EXPECT_EQ(pc::Cp437ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(pc::Cp437ToUnicode(0x82), U'é');
  EXPECT_EQ(pc::Cp437ToUnicode(0xB3), U'│');
  EXPECT_EQ(pc::Cp437ToUnicode(0xC9), U'╔');
  EXPECT_EQ(pc::Cp437ToUnicode(0xDB), U'█');
  EXPECT_EQ(pc::Cp437ToUnicode(0xE1), U'ß');
  EXPECT_EQ(pc::Cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, Utf8EncodesAndDecodes) {
  EXPECT_EQ(pc::Cp437ToUtf8("A\x82\xC4\x01"), "Aé─☺");
  std::string out;
  pc::AppendUtf8(out, U'😀');
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
  EXPECT_EQ(pc::DecodeUtf8("aé─😀"), std::u32string(U"aé─😀"));
  // In turn: a sequence cut off, a lead byte without its continuation, an overlong slash, a
  // surrogate, and a byte UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_FALSE(pc::DecodeUtf8(bad).has_value()) << bad;
  }
}

TEST(Cp437, HostTextForAProgram) {
  const struct {
    const char* host;
    const char* dos;
  } cases[] = {
      {"caf\xC3\xA9.LDG", "caf\x82.LDG"},                // é
      {"\xE6\x97\xA5\xE6\x9C\xAC.ldg", "\xFE\xFE.ldg"},  // no codes for these
      {"caf\xE9.LDG", "caf\xFE.LDG"},                    // a byte that is no UTF-8
      {"\xC3(\xF0\x9F\x98", "\xFE(\xFE\xFE\xFE"},        // a broken sequence, byte by byte
      {"a\x01b", "a\x01b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::Utf8ToCp437(c.host), c.dos) << c.host;
  }
}

TEST(ConsoleText, TurnsDosLineEndsIntoHostOnesAcrossPieces) {
  pc::ConsoleTextConverter converter;
  // The last CR is held back, since the next piece may begin with its LF.
  EXPECT_EQ(converter.Convert("one\r\ntwo\r"), "one\ntwo");
  EXPECT_EQ(converter.Convert("\nbar\x9C\rx"), "\nbar£\rx");
  EXPECT_EQ(converter.Convert("end\r"), "end");
  EXPECT_EQ(converter.Finish(), "\r");
  EXPECT_EQ(converter.Finish(), "");
  // Controls and DEL pass as they are between the runs of plain text.
  EXPECT_EQ(converter.Convert("a\tb\x7F\x01c\x1B[\xB3\n"), "a\tb\x7F\x01c\x1B[│\n");
}

}  // namespace
