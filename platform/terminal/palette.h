// PC text attributes as terminal colours.
#pragma once

#include <array>
#include <cstdint>

namespace pc::terminal {

// The 16 colours of the PC's text palette, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

enum class ColourDepth : std::uint8_t { Eight, Sixteen, TwoFiftySix, Direct };

struct TerminalColours {
  int foreground;
  int background;
  bool bold;  // stands in for a bright foreground on eight-colour terminals
  friend bool operator==(TerminalColours, TerminalColours) = default;
};

// Attribute bit 7 is shown as a bright background, never as blinking. Direct
// colour gives the palette's 0xRRGGBB values.
TerminalColours MapAttribute(std::uint8_t attribute, ColourDepth depth);

// An attribute on a terminal without colours: light backgrounds as reverse,
// bright text as bold, bright text on a light background underlined, and a
// cell whose colours are the same shows only its background.
struct MonoLook {
  bool blank = false;  // show a blank in place of the character
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  friend bool operator==(MonoLook, MonoLook) = default;
};
MonoLook MonoAttribute(std::uint8_t attribute);

// The xterm 256-colour index nearest to an RGB colour (cube and grey ramp only:
// the first 16 entries depend on the terminal's theme).
int Nearest256(std::uint32_t rgb);

}  // namespace pc::terminal
