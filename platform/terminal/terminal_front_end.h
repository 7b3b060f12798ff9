// The terminal front end: the text screen through ncursesw, keys and mouse
// from the terminal, the terminal restored on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/host/present_pacer.h"
#include "platform/machine.h"
#include "platform/terminal/decode.h"
#include "platform/terminal/palette.h"

namespace pc::terminal {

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
  void Present(bool force);
  void DrawCells(std::uint16_t segment, int columns, int rows);
  void DrawNotice(const char* text);
  void PlaceCursor(int columns, int rows);
  void ReadInput(int timeout_ms);
  void Deliver(const Event& event);
  void FeedKeys();
  short PairFor(std::uint8_t attribute);

  std::string name_;
  bool started_ = false;
  bool active_ = false;
  ColourDepth depth_ = ColourDepth::Eight;
  bool colour_ = false;
  std::array<short, 256> pairs_{};
  std::array<std::uint8_t, 0x8000> shown_{};
  std::uint8_t shown_mode_ = 0xFF;
  int shown_lines_ = 0, shown_cols_ = 0;
  bool dirty_ = true;
  PresentPacer pacer_;
  Decoder decoder_;
  // Keys the keyboard buffer had no room for yet: a paste comes faster
  // than any typist.
  std::deque<std::uint16_t> waiting_keys_;
  bool mouse_reporting_ = false;
};

}  // namespace pc::terminal
