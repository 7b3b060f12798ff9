// Code page 437, the PC's character set, and its way to and from Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The character a code shows on the screen. Code 00h shows as a blank, the
// codes 01h-1Fh and 7Fh as their glyphs (smileys, arrows, the house).
char32_t Cp437ToUnicode(std::uint8_t code);
// The code of a character; the C0 controls map to themselves.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

void AppendUtf8(std::string& out, char32_t ch);
// Screen bytes as UTF-8 text, every byte as the character it shows.
std::string Cp437ToUtf8(std::string_view bytes);
// The characters of UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// Stands for a character that code page 437 has no code for.
inline constexpr std::uint8_t kNoCp437Code = 0xFE;  // a small square
// Host text, such as a file name, as a program sees it: each character as
// its code; a character without one, and each byte that is no part of a
// valid UTF-8 sequence, as kNoCp437Code. The C0 controls stay themselves.
std::string Utf8ToCp437(std::string_view text);

// A DOS program's console output for the host: bytes of code page 437 as
// UTF-8, control characters kept, CR LF line ends as the host's LF. A CR at
// the end of one piece waits for the next to see whether an LF follows.
class ConsoleTextConverter {
 public:
  std::string Convert(std::string_view dos_text);
  // The end of the output: a CR still waiting is written.
  std::string Finish();

 private:
  bool pending_cr_ = false;
};

}  // namespace pc
