// Decoding what a terminal sends: keys, escape sequences and SGR mouse reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

enum class Key : std::uint8_t {
  Char,  // `ch` holds the character
  Enter,
  Esc,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Centre,  // keypad 5 without Num Lock
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(Modifiers, Modifiers) = default;
};

struct KeyEvent {
  Key key = Key::Char;
  char32_t ch = 0;  // for Key::Char: the Unicode character (Ctrl-letters as the letter)
  Modifiers mods;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct MouseEvent {
  int column = 0;  // 0-based cell
  int row = 0;
  std::uint16_t buttons = 0;  // bit 0 left, bit 1 right: the state after the event
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct Event {
  enum class Kind : std::uint8_t { Key, Mouse } kind = Kind::Key;
  KeyEvent key;
  MouseEvent mouse;
};

// Turns the byte stream into events. Bytes of an unfinished sequence stay
// pending until more arrive or Flush() says the terminal went quiet (then a
// lone Esc is the Esc key). Sequences it does not know are dropped whole.
class Decoder {
 public:
  void Feed(std::string_view bytes);
  // The terminal sent nothing for a while: a pending lone Esc becomes a key.
  void Flush();
  bool Pending() const { return !pending_.empty(); }
  std::vector<Event> Take();

 private:
  // Decodes one event from the front of pending_; returns the bytes used, 0
  // when the sequence is not complete yet.
  std::size_t DecodeOne(bool final);
  std::size_t DecodeEscape(bool final);
  std::size_t DecodeCsi();
  std::size_t DecodeSs3();
  std::size_t DecodeUtf8(std::size_t at, bool alt);
  void AddKey(Key key, Modifiers mods = {}, char32_t ch = 0);

  std::string pending_;
  std::vector<Event> events_;
  std::uint16_t buttons_ = 0;
};

}  // namespace pc::terminal
