/*
 * Converts between code page 437, Unicode and UTF-8, both for whole strings and for console output
 * that arrives in pieces. Two glyph tables and the ASCII range between them answer lookups in both
 * directions. DecodeAt reads one UTF-8 character for both decoders: DecodeUtf8 gives up at the
 * first bad sequence, while Utf8ToCp437 puts in a substitute and goes on. The console converter
 * carries a single flag between calls, so Finish must follow the last piece.
 */
#include "platform/machine/cp437.h"

#include <array>

namespace pc {
namespace {

// The characters of 00h-1Fh and 7Fh-FFh; 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Entry 0 is code 7Fh, so 80h sits at index 1 and FFh at index 128.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    U'⌂',  //
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

constexpr std::uint8_t kFirstHigh = 0x7F;
constexpr char32_t kLastControl = 0x1F;
constexpr char32_t kDelete = 0x7F;

struct Decoded {
  char32_t ch;
  std::size_t length;
};

// The character whose UTF-8 form starts at text[i]; nullopt when none does.
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  std::size_t length = 0;
  char32_t ch = 0;
  // The smallest value that needs this length. C0 80 decodes to 0, which is below 80h, and so is
  // refused as overlong.
  char32_t least = 0;
  if (lead < 0x80) {
    length = 1;
    ch = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    ch = lead & 0x1Fu;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    ch = lead & 0x0Fu;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    ch = lead & 0x07u;
    least = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text counts as invalid; this also keeps the loop below
  // inside the text.
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C3 A9 gives 3 x 64 + 29h = E9h, é.
    ch = (ch << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past Unicode are not text.
  if (ch < least || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return std::nullopt;
  return Decoded{ch, length};
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < kLowGlyphs.size()) return kLowGlyphs[code];
  if (code < kFirstHigh) return code;
  return kHighGlyphs[code - kFirstHigh];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // Controls and 7Fh return before the tables are searched, so they never turn into glyph codes.
  if (ch <= kLastControl || ch == kDelete) return static_cast<std::uint8_t>(ch);
  if (ch < kFirstHigh) return static_cast<std::uint8_t>(ch);
  // Starts at 1 because entry 0 is a blank, which the ASCII test has already answered as 20h.
  for (std::size_t i = 1; i < kLowGlyphs.size(); ++i) {
    if (kLowGlyphs[i] == ch) return static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
    // The index is the distance from 7Fh: é at index 3 gives 82h.
    if (kHighGlyphs[i] == ch) return static_cast<std::uint8_t>(kFirstHigh + i);
  }
  return std::nullopt;
}

// Picks the shortest form for the value and does not check for surrogates or the upper limit; that
// is left to the caller.
void AppendUtf8(std::string& out, char32_t ch) {
  const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // A lower bound only: codes outside ASCII take two or three bytes each.
  out.reserve(bytes.size());
  for (const char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Decoded> d = DecodeAt(text, i);
    if (!d) return std::nullopt;
    out.push_back(d->ch);
    i += d->length;
  }
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Decoded> d = DecodeAt(text, i);
    const std::optional<std::uint8_t> code = d ? UnicodeToCp437(d->ch) : std::nullopt;
    out.push_back(static_cast<char>(code.value_or(kNoCp437Code)));
    // A bad sequence skips just its first byte, so decoding picks up again at the next one: E2 41
    // becomes FE 41.
    i += d ? d->length : 1;
  }
  return out;
}

std::string ConsoleTextConverter::Convert(std::string_view dos_text) {
  // ASCII text and line feeds come through as they are; they are most of what
  // a program writes, so they go over in runs.
  const auto unchanged = [](char c) {
    const auto code = static_cast<std::uint8_t>(c);
    return (code >= 0x20 && code < kDelete) || c == '\n';
  };
  std::string out;
  out.reserve(dos_text.size() + 1);
  for (std::size_t i = 0; i < dos_text.size();) {
    const char c = dos_text[i];
    // The byte after a CR decides its fate, even when it comes in a later call. CR CR LF comes out
    // as CR LF: the second CR releases the first, then merges with the LF.
    if (pending_cr_) {
      pending_cr_ = false;
      if (c == '\n') {
        out.push_back('\n');
        ++i;
        continue;
      }
      out.push_back('\r');
    }
    if (unchanged(c)) {
      std::size_t end = i + 1;
      while (end < dos_text.size() && unchanged(dos_text[end])) ++end;
      out.append(dos_text.substr(i, end - i));
      i = end;
      continue;
    }
    // From here the byte is consumed; the branches above move i themselves.
    ++i;
    if (c == '\r') {
      pending_cr_ = true;
      continue;
    }
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x20 || code == kDelete) {
      out.push_back(c);  // controls keep their meaning on the host
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

// Clears the flag as well, so a second call returns nothing and the converter can start on new
// output.
std::string ConsoleTextConverter::Finish() {
  if (!pending_cr_) return {};
  pending_cr_ = false;
  return "\r";
}

}  // namespace pc
