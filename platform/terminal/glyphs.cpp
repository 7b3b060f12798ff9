/*
 * Maps a character to its VT100 line-drawing letter by scanning a fixed table from the front.
 * ChooseGlyphs asks for a letter when the locale cannot write a character of the PC's.
 */
#include "platform/terminal/glyphs.h"

#include <utility>

namespace pc::terminal {
namespace {

// The set has single lines only, so several characters share a letter: U'═' gives 'q' just as U'─'
// does. The first match wins, so a second entry for the same character would have no effect.
constexpr std::pair<char32_t, char> kLineDrawing[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'},
    {U'╓', 'l'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'},
    {U'╘', 'm'}, {U'╙', 'm'}, {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'├', 't'},
    {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'}, {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
    {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'},
    {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'█', '0'}, {U'▓', 'a'},
    {U'▒', 'a'}, {U'░', 'h'}, {U'▀', 'o'}, {U'▄', 's'}, {U'▌', 'x'}, {U'▐', 'x'}, {U'↑', '-'},
    {U'▲', '-'}, {U'↓', '.'}, {U'▼', '.'}, {U'←', ','}, {U'◄', ','}, {U'→', '+'}, {U'►', '+'},
    {U'·', '~'}, {U'•', '~'}, {U'∙', '~'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'},
    {U'π', '{'}, {U'£', '}'},
};

}  // namespace

std::optional<char> LineDrawingFor(char32_t ch) {
  for (const auto& [from, to] : kLineDrawing) {
    if (from == ch) {
      return to;
    }
  }
  // The caller picks its own substitute; ChooseGlyphs shows '?'.
  return std::nullopt;
}

}  // namespace pc::terminal
