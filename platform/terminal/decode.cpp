#include "platform/terminal/decode.h"

#include <utility>

namespace pc::terminal {
namespace {

constexpr char kEsc = '\x1B';

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

KeyModifiers FromXtermParameter(int p) {
  // xterm encodes modifiers as 1 + (shift | alt << 1 | ctrl << 2 | meta << 3).
  const int bits = p > 1 ? p - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

std::vector<int> Parameters(std::string_view body) {
  std::vector<int> params(1, 0);
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      params.back() = params.back() * 10 + (c - '0');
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
  return DecodeUtf8(0, false);
}

std::size_t Decoder::DecodeUtf8(std::size_t at, bool alt) {
  const auto lead = static_cast<unsigned char>(pending_[at]);
  std::size_t length = 1;
  char32_t cp = lead;
  if (lead >= 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0x80) {
    return at + 1;  // a stray continuation byte
  }
  if (pending_.size() < at + length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    cp = cp << 6 | (static_cast<unsigned char>(pending_[at + i]) & 0x3F);
  }
  AddChar(cp, {.alt = alt});
  return at + length;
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
  return DecodeUtf8(1, true);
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
  while (end < pending_.size() && !IsFinalByte(pending_[end])) {
    ++end;
  }
  if (end >= pending_.size()) {
    return 0;
  }
  const char final_byte = pending_[end];
  const std::string_view body(pending_.data() + 2, end - 2);
  const std::size_t used = end + 1;

  if (!body.empty() && body[0] == '<') {
    const std::vector<int> p = Parameters(body.substr(1));
    if (p.size() >= 3 && (final_byte == 'M' || final_byte == 'm')) {
      const int code = p[0];
      const int button = code & 3;
      const bool wheel = (code & 64) != 0;
      const bool motion = (code & 32) != 0;
      if (!wheel && !motion && button != 1) {
        const std::uint16_t bit = button == 0 ? 1 : 2;
        buttons_ = final_byte == 'M' ? (buttons_ | bit) : (buttons_ & ~bit);
      }
      if (!wheel) {
        Event e;
        e.kind = Event::Kind::Mouse;
        e.mouse = {.column = p[1] - 1, .row = p[2] - 1, .buttons = buttons_};
        events_.push_back(e);
      }
    }
    return used;
  }
  if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '=')) {
    return used;  // replies to queries: not input
  }
  const std::vector<int> p = Parameters(body);
  const KeyModifiers mods = p.size() >= 2 ? FromXtermParameter(p[1]) : KeyModifiers{};
  if (final_byte == '~') {
    if (const auto key = TildeKey(p[0])) {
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
