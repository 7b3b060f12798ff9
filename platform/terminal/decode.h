// Decoding what a terminal sends: keys, escape sequences and SGR mouse reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/keyboard.h"

namespace pc::terminal {

// A key as the terminal reported it: a character, or a key of its own.
struct KeyEvent {
  bool is_char = false;
  PcKey key = PcKey::Esc;  // when not a character
  char32_t ch = 0;         // when a character (Ctrl-letters as the letter)
  KeyModifiers mods;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct MouseEvent {
  int column = 0;  // 0-based cell
  int row = 0;
  std::uint16_t buttons = 0;  // bit 0 left, bit 1 right: the state after the event
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct Event {
  enum class Kind : std::uint8_t { Key, Mouse, Wheel } kind = Kind::Key;
  KeyEvent key;
  MouseEvent mouse;  // for Mouse and Wheel
  int notches = 0;   // Wheel: towards the user (scrolling down) is positive
};

// How the terminal encodes characters beyond ASCII: UTF-8, or one byte each
// in the locale's own character set.
enum class InputEncoding : std::uint8_t { Utf8, LocaleBytes };

// Turns the byte stream into events. Bytes of an unfinished sequence stay
// pending until more arrive or Flush() says the terminal went quiet (then a
// lone Esc is the Esc key). Sequences it does not know, and those with
// numbers larger than any terminal sends, are dropped whole; a byte that
// cannot start or continue a character is dropped alone. Between the marks
// of a bracketed paste everything is text.
class Decoder {
 public:
  explicit Decoder(InputEncoding encoding = InputEncoding::Utf8) : encoding_(encoding) {}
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
  std::size_t DecodeText(std::size_t at, bool final);
  std::size_t DecodePasted(bool final);
  void DecodeMouse(std::string_view body, char final_byte);
  void AddKey(PcKey key, KeyModifiers mods = {});
  void AddChar(char32_t ch, KeyModifiers mods = {});

  InputEncoding encoding_;
  std::string pending_;
  std::vector<Event> events_;
  std::uint16_t buttons_ = 0;
  bool pasting_ = false;
  bool skipping_ = false;  // the rest of an overlong sequence
};

}  // namespace pc::terminal
