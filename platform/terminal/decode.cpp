#include "platform/terminal/decode.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace pc::terminal {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// No terminal sends a number larger than this (a cell beyond column 65,535);
// a sequence that does is dropped.
constexpr int kLargestParameter = 0xFFFF;
// A sequence whose parameters run longer than this is not from a terminal.
constexpr std::size_t kLongestSequence = 64;
constexpr int kPasteStartCode = 200;

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
// Parameter and intermediate bytes of a control sequence.
bool IsParameterByte(char c) { return c >= 0x20 && c <= 0x3F; }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character at the front of `bytes`. `length` 0: more bytes are needed;
// no `ch`: the first byte begins no character and is dropped alone, so a
// broken character never swallows what follows it.
struct DecodedChar {
  std::size_t length = 1;
  std::optional<char32_t> ch;
};

DecodedChar FirstChar(std::string_view bytes, InputEncoding encoding, bool final) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    return {1, lead};
  }
  if (encoding == InputEncoding::LocaleBytes) {
    const std::wint_t wide = std::btowc(lead);
    return {1, wide == WEOF ? std::nullopt : std::optional<char32_t>(wide)};
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) {
      return final ? DecodedChar{} : DecodedChar{0, std::nullopt};
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(c)) {
      return {};
    }
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {};
  }
  return {length, cp};
}

KeyModifiers FromXtermParameter(int p) {
  // xterm encodes modifiers as 1 + (shift | alt << 1 | ctrl << 2 | meta << 3).
  const int bits = p > 1 ? p - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// The numbers of a sequence; nullopt when one is larger than a terminal sends.
std::optional<std::vector<int>> Parameters(std::string_view body) {
  std::vector<int> params(1, 0);
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      params.back() = params.back() * 10 + (c - '0');
      if (params.back() > kLargestParameter) {
        return std::nullopt;
      }
    } else if (c == ';' || c == ':') {
      params.push_back(0);
    }
  }
  return params;
}

std::optional<PcKey> TildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return PcKey::Home;
    case 2:
      return PcKey::Ins;
    case 3:
      return PcKey::Del;
    case 4:
    case 8:
      return PcKey::End;
    case 5:
      return PcKey::PgUp;
    case 6:
      return PcKey::PgDn;
    case 11:
      return PcKey::F1;
    case 12:
      return PcKey::F2;
    case 13:
      return PcKey::F3;
    case 14:
      return PcKey::F4;
    case 15:
      return PcKey::F5;
    case 17:
      return PcKey::F6;
    case 18:
      return PcKey::F7;
    case 19:
      return PcKey::F8;
    case 20:
      return PcKey::F9;
    case 21:
      return PcKey::F10;
    case 23:
      return PcKey::F11;
    case 24:
      return PcKey::F12;
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> LetterKey(char c) {
  switch (c) {
    case 'A':
      return PcKey::Up;
    case 'B':
      return PcKey::Down;
    case 'C':
      return PcKey::Right;
    case 'D':
      return PcKey::Left;
    case 'E':
      return PcKey::Centre;
    case 'H':
      return PcKey::Home;
    case 'F':
      return PcKey::End;
    case 'P':
      return PcKey::F1;
    case 'Q':
      return PcKey::F2;
    case 'R':
      return PcKey::F3;
    case 'S':
      return PcKey::F4;
    case 'M':
      return PcKey::Enter;
    default:
      return std::nullopt;
  }
}

}  // namespace

void Decoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  while (!pending_.empty()) {
    const std::size_t used = DecodeOne(false);
    if (used == 0) {
      break;
    }
    pending_.erase(0, used);
  }
}

void Decoder::Flush() {
  while (!pending_.empty()) {
    if (pasting_ && kPasteEnd.starts_with(pending_)) {
      return;  // the end mark of a paste, still on its way
    }
    const std::size_t used = DecodeOne(true);
    pending_.erase(0, used == 0 ? pending_.size() : used);
  }
}

std::vector<Event> Decoder::Take() { return std::exchange(events_, {}); }

void Decoder::AddKey(PcKey key, KeyModifiers mods) {
  Event e;
  e.kind = Event::Kind::Key;
  e.key = {.is_char = false, .key = key, .mods = mods};
  events_.push_back(e);
}

void Decoder::AddChar(char32_t ch, KeyModifiers mods) {
  Event e;
  e.kind = Event::Kind::Key;
  e.key = {.is_char = true, .ch = ch, .mods = mods};
  events_.push_back(e);
}

std::size_t Decoder::DecodeOne(bool final) {
  if (skipping_) {
    const char c = pending_[0];
    if (IsParameterByte(c)) {
      return 1;
    }
    skipping_ = false;
    if (IsFinalByte(c)) {
      return 1;
    }
  }
  if (pasting_) {
    return DecodePasted(final);
  }
  const auto c = static_cast<unsigned char>(pending_[0]);
  switch (c) {
    case 0x1B:
      return DecodeEscape(final);
    case '\r':
    case '\n':
      AddKey(PcKey::Enter);
      return 1;
    case '\t':
      AddKey(PcKey::Tab);
      return 1;
    case 0x7F:
    case 0x08:
      AddKey(PcKey::Backspace);
      return 1;
    case 0x00:
      AddChar(U' ', {.ctrl = true});
      return 1;
    default:
      break;
  }
  if (c < 0x20) {
    AddChar(static_cast<char32_t>('a' + c - 1), {.ctrl = true});
    return 1;
  }
  return DecodeText(0, final);
}

std::size_t Decoder::DecodeText(std::size_t at, bool final) {
  const DecodedChar decoded = FirstChar(std::string_view(pending_).substr(at), encoding_, final);
  if (decoded.length != 0 && decoded.ch) {
    AddChar(*decoded.ch);
  }
  return decoded.length == 0 ? 0 : at + decoded.length;
}

// Pasted text is typed as it stands: line ends as Enter, tabs as Tab, other
// control bytes dropped, so that a paste never gives a command key.
std::size_t Decoder::DecodePasted(bool final) {
  const std::string_view rest(pending_);
  if (rest.starts_with(kPasteEnd)) {
    pasting_ = false;
    return kPasteEnd.size();
  }
  if (!final && kPasteEnd.starts_with(rest)) {
    return 0;  // perhaps the end mark, cut in two
  }
  const auto c = static_cast<unsigned char>(rest[0]);
  if (c == '\r' && rest.size() == 1 && !final) {
    return 0;  // perhaps the CR of a CR LF
  }
  if (c == '\r' || c == '\n') {
    AddKey(PcKey::Enter);
    return c == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
  }
  if (c == '\t') {
    AddKey(PcKey::Tab);
    return 1;
  }
  if (c < 0x20 || c == 0x7F) {
    return 1;
  }
  return DecodeText(0, final);
}

std::size_t Decoder::DecodeEscape(bool final) {
  if (pending_.size() < 2) {
    if (final) {
      AddKey(PcKey::Esc);
      return 1;
    }
    return 0;
  }
  const char next = pending_[1];
  if (next == '[') {
    const std::size_t used = DecodeCsi();
    return used == 0 && final ? pending_.size() : used;
  }
  if (next == 'O') {
    const std::size_t used = DecodeSs3();
    return used == 0 && final ? pending_.size() : used;
  }
  if (next == kEsc) {
    // Esc Esc: some terminals send Alt with a sequence this way; take the first as Esc.
    AddKey(PcKey::Esc);
    return 1;
  }
  const auto c = static_cast<unsigned char>(next);
  if (c == '\r') {
    AddKey(PcKey::Enter, {.alt = true});
    return 2;
  }
  if (c == 0x7F || c == 0x08) {
    AddKey(PcKey::Backspace, {.alt = true});
    return 2;
  }
  if (c == '\t') {
    AddKey(PcKey::Tab, {.alt = true});
    return 2;
  }
  if (c < 0x20) {
    AddChar(static_cast<char32_t>('a' + c - 1), {.ctrl = true, .alt = true});
    return 2;
  }
  const DecodedChar decoded = FirstChar(std::string_view(pending_).substr(1), encoding_, final);
  if (decoded.length == 0) {
    return 0;
  }
  if (!decoded.ch) {
    AddKey(PcKey::Esc);  // and the broken byte after it is dropped on its own
    return 1;
  }
  AddChar(*decoded.ch, {.alt = true});
  return 1 + decoded.length;
}

std::size_t Decoder::DecodeSs3() {
  if (pending_.size() < 3) {
    return 0;
  }
  const char c = pending_[2];
  if (const auto key = LetterKey(c)) {
    AddKey(*key);
  }
  return 3;
}

void Decoder::DecodeMouse(std::string_view body, char final_byte) {
  const auto p = Parameters(body);
  if (!p || p->size() < 3 || (final_byte != 'M' && final_byte != 'm')) {
    return;
  }
  const int code = (*p)[0];
  const int button = code & 3;
  const bool wheel = (code & 64) != 0;
  const bool motion = (code & 32) != 0;
  const MouseEvent at{.column = std::max((*p)[1] - 1, 0), .row = std::max((*p)[2] - 1, 0)};
  if (wheel) {
    // Buttons 4 and 5 turn the wheel away from and towards the user; 6 and 7 tilt it.
    if (final_byte == 'M' && button <= 1) {
      Event e;
      e.kind = Event::Kind::Wheel;
      e.mouse = at;
      e.mouse.buttons = buttons_;
      e.notches = button == 0 ? -1 : 1;
      events_.push_back(e);
    }
    return;
  }
  if (!motion && button != 1) {
    const std::uint16_t bit = button == 0 ? 1 : 2;
    buttons_ = final_byte == 'M' ? (buttons_ | bit) : (buttons_ & ~bit);
  }
  Event e;
  e.kind = Event::Kind::Mouse;
  e.mouse = at;
  e.mouse.buttons = buttons_;
  events_.push_back(e);
}

std::size_t Decoder::DecodeCsi() {
  // ESC [ [ A..E: the Linux console's F1-F5.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) {
      return 0;
    }
    const char c = pending_[3];
    if (c >= 'A' && c <= 'E') {
      AddKey(static_cast<PcKey>(static_cast<int>(PcKey::F1) + (c - 'A')));
    }
    return 4;
  }
  // ESC [ M b x y: a legacy mouse report (we ask for SGR reports; drop it whole).
  if (pending_.size() >= 3 && pending_[2] == 'M') {
    return pending_.size() >= 6 ? 6 : 0;
  }
  std::size_t end = 2;
  while (end < pending_.size() && IsParameterByte(pending_[end])) {
    if (end >= kLongestSequence) {
      skipping_ = true;  // not a terminal's: the rest of it goes too
      return end;
    }
    ++end;
  }
  if (end >= pending_.size()) {
    return 0;
  }
  if (!IsFinalByte(pending_[end])) {
    return end;  // broken off by a byte that cannot be in it
  }
  const char final_byte = pending_[end];
  const std::string_view body(pending_.data() + 2, end - 2);
  const std::size_t used = end + 1;

  if (!body.empty() && body[0] == '<') {
    DecodeMouse(body.substr(1), final_byte);
    return used;
  }
  if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '=')) {
    return used;  // replies to queries: not input
  }
  const auto p = Parameters(body);
  if (!p) {
    return used;
  }
  const KeyModifiers mods = p->size() >= 2 ? FromXtermParameter((*p)[1]) : KeyModifiers{};
  if (final_byte == '~') {
    if ((*p)[0] == kPasteStartCode) {
      pasting_ = true;
    } else if (const auto key = TildeKey((*p)[0])) {
      AddKey(*key, mods);
    }
  } else if (final_byte == 'Z') {
    AddKey(PcKey::Tab, {.shift = true});
  } else if (const auto key = LetterKey(final_byte); key && final_byte != 'M') {
    AddKey(*key, mods);
  }
  return used;
}

}  // namespace pc::terminal
