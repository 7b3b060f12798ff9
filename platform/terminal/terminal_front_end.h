// The terminal front end: the text screen through ncursesw, keys and mouse
// from the terminal, the terminal restored on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/host/present_pacer.h"
#include "platform/machine.h"
#include "platform/terminal/decode.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/viewport.h"

struct screen;

namespace pc::terminal {

class OutputRelay;

// The BIOS key word for a decoded terminal key; 0 when a PC has none.
std::uint16_t KeyWordOf(const KeyEvent& key);

class TerminalFrontEnd final : public FrontEnd {
 public:
  explicit TerminalFrontEnd(std::string program_name);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void Idle(Ticks until) override;
  void Refresh() override;

  // Ends curses mode and puts the terminal back as it was; safe to call twice.
  void Restore();

 private:
  void Start();
  void ChooseGlyphs();
  void Present(bool force);
  void DrawCells(std::span<const std::uint8_t> cells, int columns, const ScreenPlacement& at,
                 bool full);
  void DrawNotice(const std::string& needed);
  void PlaceCursor(int columns, const ScreenPlacement& at);
  void ShowTitle(const std::string& cp437_title);
  void ReadInput(int timeout_ms);
  void Deliver(const Event& event);
  void FeedKeys();
  int PairFor(std::uint8_t attribute);

  std::string name_;
  bool started_ = false;
  bool active_ = false;
  ::screen* screen_ = nullptr;
  std::unique_ptr<OutputRelay> relay_;  // between curses and the terminal, where black needs it
  ColourDepth depth_ = ColourDepth::Eight;
  bool colour_ = false;  // false: no colour sequences at all, attributes as MonoLook
  bool utf8_ = true;
  bool titles_ = false;  // the terminal takes a window title
  std::array<int, 256> pairs_{};
  // What each code page 437 code is drawn as, and the attributes that takes
  // (the line-drawing set in a locale without the character).
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::uint32_t, 256> glyph_attrs_{};
  std::array<std::uint8_t, 0x8000> shown_{};
  std::uint8_t shown_mode_ = 0xFF;
  int shown_lines_ = 0, shown_cols_ = 0;
  std::optional<ScreenPlacement> placement_;  // none: no text screen shown
  bool too_small_ = false;                    // the notice of the size needed is shown
  std::string shown_title_;
  bool title_pushed_ = false;
  bool dirty_ = true;
  PresentPacer pacer_;
  Decoder decoder_;
  // Keys the keyboard buffer had no room for yet: a paste comes faster
  // than any typist; also those typed while the terminal is too small.
  std::deque<std::uint16_t> waiting_keys_;
  bool mouse_reporting_ = false;
};

}  // namespace pc::terminal
