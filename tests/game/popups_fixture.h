// The game's own screens on a real graphics screen: a fresh machine and
// fresh modules, the mode set and the game's font made, the mouse driver
// found; and helpers that read what the screen shows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/font.h"
#include "engine/mouse.h"
#include "engine/video.h"
#include "fixture.h"
#include "game/globals.h"
#include "game/graphics.h"
#include "platform/host/video_out.h"

// The screen as palette indices, row by row.
inline std::vector<int> Screen() {
  const pc::Frame frame = pc::RenderVideo();
  std::vector<int> indices(frame.pixels.size());
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    int index = 0;
    while (index < 15 && pc::PaletteColour(index) != frame.pixels[i]) ++index;
    indices[i] = index;
  }
  return indices;
}
inline int At(const std::vector<int>& screen, int x, int y) {
  return screen[static_cast<std::size_t>(y) * engine::kScreenWidth + static_cast<std::size_t>(x)];
}
// Whether every pixel of the rectangle shows the colour.
inline bool Filled(const std::vector<int>& screen, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (At(screen, x, y) != colour) return false;
    }
  }
  return true;
}

// The driver's pointer: shown or hidden now, and how often it was switched.
inline bool PointerShown() { return pc::Machine().mouse.PointerShown(); }
inline std::vector<std::uint16_t> PointerCalls() {
  std::vector<std::uint16_t> calls;
  for (const pc::MouseCall& call : pc::Machine().mouse.calls) {
    if (call.ax == 1 || call.ax == 2) calls.push_back(call.ax);
  }
  return calls;
}

class ScreensTest : public GameTest {
 protected:
  // The graphics mode on, as the start-up leaves it before the title.
  static void EnterGraphics(std::uint16_t mode) {
    engine::InitGraphics(mode);
    game::Graphics().GameFont = engine::MakeRomFont(nullptr, engine::kRomFontSize8x8);
    game::Graphics().colors = mode == engine::kEgaMode ? game::kEgaColors : game::kCgaColors;
    game::Game().GraphicsEntered = true;
    engine::MouseReset();
  }

  // Script steps: a click of a button, given as pressed now and let go at the
  // next halt.
  void ClickWhenIdle(std::uint16_t buttons) { front_end_.Click(buttons); }
};

// The key word of a character, as a script types it without its scan code.
inline std::uint16_t Key(char c) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(c));
}

inline constexpr std::uint16_t kLeft = 1;
inline constexpr std::uint16_t kRight = 2;
