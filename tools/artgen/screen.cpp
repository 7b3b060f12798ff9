/*
 * Paints the game's table from back to front and derives the small overlay pictures from it.
 * LookFor turns the display mode into one set of inks, which each drawing routine takes, so the
 * shapes are the same in both modes. PlayingScreen lays down the cabinet, then the felt with its
 * rim, then the panel, windows and labels. SoundButtons and HandNames take that finished screen,
 * draw on a copy and crop it, so they must be given the screen made for the same mode. Figures
 * needs no screen: it paints the window's ground itself.
 */
#include "tools/artgen/screen.h"

#include <array>
#include <string_view>

#include "tools/artgen/cards.h"
#include "tools/artgen/layout.h"
#include "tools/artgen/suits.h"

namespace artgen {
namespace {

// The colours of the screen's parts in one mode.
struct Look {
  Ink cabinet;
  // Holds the same mix as cabinet in two colours, so the lattice stands out only in the EGA look.
  Ink cabinet_line;
  Ink felt;
  Ink rim;
  Ink rim_light;
  Ink rim_dark;
  Ink outline;
  Ink grid_mark;
  Ink button_face;
  Ink button_light;
  Ink button_dark;
  Ink key_text;
  Ink button_text;
  Ink window;
  Ink lit;
  // Equal to window in both modes, so a segment that is off vanishes into the ground.
  Ink unlit;
  Ink label;
  Ink label_shadow;
  Ink lamp_on;
  Ink lamp_off;
  Ink lamp_on_mark;
  Ink lamp_off_mark;
  Ink red_suit;
  Ink black_suit;
};

// Each branch assigns every field of Look, so a new field needs a value in both. In two colours
// the rim and its light and dark edges are all 1; there the relief is lost and the outline ink
// alone separates the parts.
Look LookFor(bool cga) {
  if (cga) {
    Look l;
    l.cabinet = Ink(0, 1, Ink::Mix::kEighth);
    l.cabinet_line = Ink(0, 1, Ink::Mix::kEighth);
    l.felt = 0;
    l.rim = 1;
    l.rim_light = 1;
    l.rim_dark = 1;
    l.outline = 0;
    l.grid_mark = 1;
    l.button_face = 1;
    l.button_light = 1;
    l.button_dark = 0;
    l.key_text = 0;
    l.button_text = 0;
    l.window = 0;
    l.lit = 1;
    l.unlit = 0;
    l.label = 1;
    l.label_shadow = 0;
    // The two lamp states are inverses of each other here, since no colour is left to tell them
    // apart.
    l.lamp_on = 0;
    l.lamp_off = 1;
    l.lamp_on_mark = 1;
    l.lamp_off_mark = 0;
    l.red_suit = 1;
    l.black_suit = 1;
    return l;
  }
  Look l;
  l.cabinet = kBlue;
  l.cabinet_line = kBlack;
  // Taken from the cards' module because the cards' cut corners are painted with the same colour;
  // the two must agree or the corners would show on the felt.
  l.felt = FeltColour(false);
  l.rim = kLightGrey;
  l.rim_light = kWhite;
  l.rim_dark = kDarkGrey;
  l.outline = kBlack;
  l.grid_mark = kBlack;
  l.button_face = kLightGrey;
  l.button_light = kWhite;
  l.button_dark = kDarkGrey;
  l.key_text = kRed;
  l.button_text = kBlack;
  l.window = kBlack;
  l.lit = kLightGreen;
  l.unlit = kBlack;
  l.label = kYellow;
  l.label_shadow = kBlack;
  l.lamp_on = kLightGreen;
  l.lamp_off = kRed;
  l.lamp_on_mark = kBlack;
  l.lamp_off_mark = kWhite;
  l.red_suit = kLightRed;
  l.black_suit = kBlack;
  return l;
}

struct Button {
  std::string_view key;
  std::string_view action;
};
// The position in this table is the button's place from the top, and kSoundButton indexes it too:
// entry 1 must stay the sound button, or the room for the lamp goes to another one.
constexpr std::array<Button, kButtons> kButtonLabels = {{
    {"F1", "Help"},
    {"F2", "Sound"},
    {"F4", "New Game"},
    {"F6", "Scores"},
    {"F9", "About"},
    {"Esc", "Quit"},
}};

// The rim begins on the first row below the shoulders' felt. The pit's walls are two pixels wide
// and stand just outside its columns: 190-191 on the left, 472-473 on the right.
constexpr int kShelfTop = kShoulderBottom + 1;  // 43
constexpr int kWallLeft = kPitLeft - 2;         // 190
constexpr int kWallRight = kPitRight + 1;       // 472
constexpr int kPitFloor = kGridBottom + 1;      // 197

// The sound button's switch lamp, at the right of its face.
constexpr int kLampWidth = 16;
constexpr int kLampHeight = 9;
// 77 + 90 - 4 - 16 = 147, so the lamp covers x 147-162 and leaves four columns of button face to
// its right.
constexpr int kLampX = kSoundX + kSoundWidth - 4 - kLampWidth;
constexpr int kLampY = kSoundY + 2;

// The figures in their window; the hand names in theirs.
constexpr int kScoreWindowLeft = kScoreX - 3;
// Five figures of 12 pixels from x 493 end at 552; the window ends at 555, giving three columns of
// ground on either side.
constexpr int kScoreWindowRight = kScoreX + kScoreDigits * kDigitPitch + 2;
constexpr int kScoreWindowTop = kScoreY - 3;
constexpr int kScoreWindowBottom = kScoreY + kDigitHeight + 2;
constexpr int kHandCentre = kHandX + kHandWidth / 2;
// The window is 84 columns wide, x 480-563, which is narrower than the 96 columns of a hand
// picture (474-569).
constexpr int kHandWindowLeft = kHandCentre - 42;
constexpr int kHandWindowRight = kHandCentre + 41;
constexpr int kHandWindowTop = kHandY - 2;
constexpr int kHandWindowBottom = kHandY + kHandHeight + 1;
constexpr int kPanelCentre = (kPanelLeft + kPanelRight + 1) / 2;

// Text whose ink (the font leaves two columns blank) is centred on `centre`.
void CentredText(Canvas& c, int centre, int y, std::string_view text, const Ink& ink, int sx = 1) {
  // The blank columns are scaled with the text, hence 2 * sx; counting them would push the ink to
  // the left of the centre.
  const int width = TextWidth(text, sx) - 2 * sx;
  Text(c, centre - width / 2, y, text, ink, sx);
}

void Label(Canvas& c, const Look& look, int centre, int y, std::string_view text) {
  // Must be the same ink width that CentredText works out at scale 2, so that the backing box
  // leaves three pixels on both sides of the letters.
  const int width = TextWidth(text, 2) - 4;
  Fill(c, centre - width / 2 - 3, y - 2, centre - width / 2 + width + 2, y + 8, look.label_shadow);
  CentredText(c, centre, y, text, look.label, 2);
}

// A window sunk into the cabinet: dark above and left, light below and right.
void Window(Canvas& c, const Look& look, int x1, int y1, int x2, int y2) {
  // The coordinates given are those of the inner ground; the bevel and the outline add two pixels
  // outside it on each side. The rim inks are passed in the reverse order from Panel, which makes
  // this look sunk and the panel raised.
  Frame(c, x1 - 2, y1 - 2, x2 + 2, y2 + 2, look.outline);
  Bevel(c, x1 - 1, y1 - 1, x2 + 1, y2 + 1, look.rim_dark, look.rim_light);
  Fill(c, x1, y1, x2, y2, look.window);
}

void Felt(Canvas& c, const Look& look) {
  Fill(c, kGridLeft, kGridTop, kScreenWidth - 1, kShoulderBottom, look.felt);
  Fill(c, kPitLeft, kShelfTop, kPitRight, kGridBottom, look.felt);

  // The rim around the felt, raised: the shelf under each shoulder, the
  // pit's walls and floor.
  Fill(c, kGridLeft - 3, 0, kScreenWidth - 1, 0, look.rim_dark);
  Fill(c, kGridLeft - 3, 0, kGridLeft - 1, kShelfTop + 2, look.rim);
  Fill(c, kGridLeft - 3, 0, kGridLeft - 3, kShelfTop + 2, look.rim_light);
  // The left shelf runs from x 21 to 191 and the right one from 472 to the screen's edge, so both
  // reach under the pit's walls.
  for (const auto [x1, x2] : std::array<std::array<int, 2>, 2>{
           {{kGridLeft - 3, kWallLeft + 1}, {kWallRight, kScreenWidth - 1}}}) {
    Fill(c, x1, kShelfTop, x2, kShelfTop + 2, look.rim);
    Fill(c, x1, kShelfTop, x2, kShelfTop, look.rim_light);
    Fill(c, x1, kShelfTop + 3, x2, kShelfTop + 3, look.outline);
  }
  // The walls come after the shelves because the shelves' dark bottom row, y 46, also crosses the
  // wall columns and has to be covered there.
  Fill(c, kWallLeft, kShelfTop, kWallLeft + 1, kPitFloor + 1, look.rim);
  Fill(c, kWallRight, kShelfTop, kWallRight + 1, kPitFloor + 1, look.rim);
  Fill(c, kWallLeft, kPitFloor, kWallRight + 1, kPitFloor + 1, look.rim);
  Fill(c, kWallRight, kShelfTop, kWallRight, kPitFloor, look.rim_light);
  // The outer outline starts at y 46, where it meets the outline below the shelf, and ends on y
  // 199, the last row of the screen.
  Fill(c, kWallLeft - 1, kShelfTop + 3, kWallLeft - 1, kPitFloor + 2, look.outline);
  Fill(c, kWallRight + 2, kShelfTop + 3, kWallRight + 2, kPitFloor + 2, look.outline);
  Fill(c, kWallLeft - 1, kPitFloor + 2, kWallRight + 2, kPitFloor + 2, look.outline);

  // Small crosses where the pit's cells meet, and the corners of the
  // shoulders' resting places.
  const int cell_w = kCardWidth;
  for (int row = 0; row < kPitRows; ++row) {
    // Columns 0 and 5 are left out, as the walls stand there. Cells meet between x - 1 and x, so
    // the cross is laid evenly about that line: six pixels across, and a stem two pixels wide and
    // three high.
    for (int col = 1; col < kPitColumns; ++col) {
      const int x = kPitLeft + col * cell_w;
      const int y = kPitTop + row * kCardHeight;
      Fill(c, x - 3, y, x + 2, y, look.grid_mark);
      Fill(c, x - 1, y - 1, x, y + 1, look.grid_mark);
    }
  }
  for (int col = 0; col <= kPitColumns; ++col) {
    const int x = kPitLeft + col * cell_w;
    for (int dx = -1; dx <= 0; ++dx) {
      // Drops the half of a mark that would fall on a wall: x 191 at column 0 and x 472 at column
      // 5. The end marks are therefore one pixel wide, the others two.
      if ((col == 0 && dx < 0) || (col == kPitColumns && dx == 0)) continue;
      for (int y = kPitTop - 1; y >= kPitTop - 4; --y) c.Set(x + dx, y, look.grid_mark);
    }
  }
  // Three card widths from x 24 end at the pit's left edge, 192, and three from 472 end exactly at
  // 640. The marks are inset two pixels from the sides of each card's place.
  for (const int left : {kGridLeft, kWallRight}) {
    for (int col = 0; col < kShoulderColumns; ++col) {
      const int x1 = left + col * cell_w + 2;
      const int x2 = left + (col + 1) * cell_w - 3;
      for (const int y : {kShoulderTop + 1, kShoulderBottom - 1}) {
        const int dy = y == kShoulderTop + 1 ? 1 : -1;
        Fill(c, x1, y, x1 + 5, y, look.grid_mark);
        Fill(c, x2 - 5, y, x2, y, look.grid_mark);
        Fill(c, x1, y, x1 + 1, y + dy, look.grid_mark);
        Fill(c, x2 - 1, y, x2, y + dy, look.grid_mark);
      }
    }
  }
}

void DrawButton(Canvas& c, const Look& look, int index, bool lamp_room) {
  const int top = kPanelTop + index * kButtonHeight;
  // The outline is one row taller than the button pitch, so neighbours share a row: button 0
  // covers y 80-94 and button 1 starts at 94.
  Fill(c, kPanelLeft, top, kPanelRight, top + kButtonHeight, look.outline);
  Fill(c, kPanelLeft + 1, top + 1, kPanelRight - 1, top + kButtonHeight - 1, look.button_face);
  Bevel(c, kPanelLeft + 1, top + 1, kPanelRight - 1, top + kButtonHeight - 1, look.button_light,
        look.button_dark);
  const Button& b = kButtonLabels[static_cast<std::size_t>(index)];
  const int key_width = TextWidth(b.key);
  // Leaves out the last character's two blank columns, so the ink and not the cell is centred.
  const int width = key_width + TextWidth(" ") + TextWidth(b.action) - 2;
  // With a lamp, the text is centred in x 78-144 and stays clear of the lamp at 147; otherwise it
  // has x 78-165.
  const int room_right = lamp_room ? kLampX - 3 : kPanelRight - 2;
  const int x = (kPanelLeft + 2 + room_right - width) / 2;
  const int y = top + 4;
  Text(c, x, y, b.key, look.key_text);
  Text(c, x + key_width + TextWidth(" "), y, b.action, look.button_text);
}

void Panel(Canvas& c, const Look& look) {
  const int bottom = kPanelTop + kButtons * kButtonHeight;
  Frame(c, kPanelLeft - 4, kPanelTop - 4, kPanelRight + 4, bottom + 4, look.outline);
  Bevel(c, kPanelLeft - 3, kPanelTop - 3, kPanelRight + 3, bottom + 3, look.rim_light,
        look.rim_dark);
  Fill(c, kPanelLeft - 2, kPanelTop - 2, kPanelRight + 2, bottom + 2, look.rim);
  for (int i = 0; i < kButtons; ++i) DrawButton(c, look, i, i == kSoundButton);
}

void SuitRow(Canvas& c, const Look& look, int centre, int y) {
  constexpr int kW = 16;
  constexpr int kH = 9;
  constexpr int kGap = 10;
  // Black and red alternate here, unlike the order of the Suit values, so this array must not be
  // replaced by a cast of the index.
  constexpr std::array<Suit, 4> kSuits = {Suit::kSpades, Suit::kHearts, Suit::kClubs,
                                          Suit::kDiamonds};
  // Four symbols and three gaps make 94 pixels; around centre 122 the symbols start at x 75, 101,
  // 127 and 153.
  const int width = 4 * kW + 3 * kGap;
  for (std::size_t i = 0; i < kSuits.size(); ++i) {
    const int x = centre - width / 2 + static_cast<int>(i) * (kW + kGap);
    Shape(c, x, y, kW, kH, SuitRegion(kSuits[i]),
          IsRed(kSuits[i]) ? look.red_suit : look.black_suit);
  }
}

void Consoles(Canvas& c, const Look& look) {
  Label(c, look, kPanelCentre, 58, "ZANDOLE");
  Panel(c, look);
  SuitRow(c, look, kPanelCentre, 180);

  const int score_centre = (kScoreWindowLeft + kScoreWindowRight + 1) / 2;
  Label(c, look, score_centre, 78, "SCORE");
  Window(c, look, kScoreWindowLeft, kScoreWindowTop, kScoreWindowRight, kScoreWindowBottom);
  Label(c, look, kHandCentre, 116, "HAND");
  Window(c, look, kHandWindowLeft, kHandWindowTop, kHandWindowRight, kHandWindowBottom);
  SuitRow(c, look, score_centre, 180);
}

// Seven segments: a b c d e f g, clockwise from the top, then the middle.
constexpr std::array<std::uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};

constexpr int kNoFigure = -1;  // every segment unlit

// Paints all seven segments whether lit or not, but not the ground between them; the caller must
// have filled that first. The ink lies in columns 1-9 of the 12 pixel cell, which keeps adjoining
// figures apart.
void Figure(Canvas& c, int x, int y, int digit, const Look& look) {
  // Segments two pixels wide across and one down look even on the screen.
  struct Segment {
    int x1, y1, x2, y2;
  };
  constexpr std::array<Segment, 7> kAt = {{
      {3, 0, 7, 0},  // a
      {8, 1, 9, 3},  // b
      {8, 5, 9, 7},  // c
      {3, 8, 7, 8},  // d
      {1, 5, 2, 7},  // e
      {1, 1, 2, 3},  // f
      {3, 4, 7, 4},  // g
  }};
  for (std::size_t s = 0; s < kAt.size(); ++s) {
    const bool on =
        digit != kNoFigure && (kSegments[static_cast<std::size_t>(digit)] >> s & 1) != 0;
    const Segment& g = kAt[s];
    Fill(c, x + g.x1, y + g.y1, x + g.x2, y + g.y2, on ? look.lit : look.unlit);
  }
}

}  // namespace

Canvas PlayingScreen(bool cga) {
  const Look look = LookFor(cga);
  Canvas c(kScreenWidth, kScreenHeight);
  Fill(c, 0, 0, kScreenWidth - 1, kScreenHeight - 1, look.cabinet);
  // A lattice on the cabinet whose diamonds the screen shows about square.
  constexpr int kLattice = 24;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Both sets of lines repeat every 24 pixels across and 12 down. The smallest x - 2 * y is
      // -398, so adding 480 keeps the sum positive, and as a multiple of 24 it doesn't move the
      // lines.
      if ((x + 2 * y) % kLattice == 0 || (x - 2 * y + 20 * kLattice) % kLattice == 0) {
        c.Set(x, y, look.cabinet_line);
      }
    }
  }
  // Felt and consoles are opaque and cover the lattice. The figures follow Consoles, whose score
  // window would otherwise be filled over them.
  Felt(c, look);
  Consoles(c, look);
  for (int k = 0; k < kScoreDigits; ++k) {
    Figure(c, kScoreX + k * kDigitPitch, kScoreY, kNoFigure, look);
  }
  return c;
}

std::vector<Canvas> SoundButtons(const Canvas& screen, bool cga) {
  const Look look = LookFor(cga);
  std::vector<Canvas> buttons;
  for (const bool on : {true, false}) {
    // Starting each state from a copy leaves the caller's screen as it was and keeps the button's
    // text and bevel in the picture.
    Canvas c = screen;
    Fill(c, kLampX, kLampY, kLampX + kLampWidth - 1, kLampY + kLampHeight - 1, look.outline);
    Fill(c, kLampX + 1, kLampY + 1, kLampX + kLampWidth - 2, kLampY + kLampHeight - 2,
         on ? look.lamp_on : look.lamp_off);
    const Ink mark = on ? look.lamp_on_mark : look.lamp_off_mark;
    const int cx = kLampX + kLampWidth / 2;
    const int top = kLampY + 2;
    const int bottom = kLampY + kLampHeight - 3;
    if (on) {
      // The lamp's middle lies between x 154 and 155, so the bar takes those two columns, and the
      // ring below spans 151-158 about the same line.
      Fill(c, cx - 1, top, cx, bottom, mark);
    } else {
      // A ring two pixels wide across and one down.
      Fill(c, cx - 2, top, cx + 1, top, mark);
      Fill(c, cx - 2, bottom, cx + 1, bottom, mark);
      Fill(c, cx - 4, top + 1, cx - 3, bottom - 1, mark);
      Fill(c, cx + 2, top + 1, cx + 3, bottom - 1, mark);
    }
    // The cut is the button's face with its bevel, x 77-166 and y 95-107, without the outline it
    // shares with its neighbours.
    buttons.push_back(Crop(c, kSoundX, kSoundY, kSoundWidth, kSoundHeight));
  }
  return buttons;
}

std::vector<Canvas> Figures(bool cga) {
  const Look look = LookFor(cga);
  std::vector<Canvas> figures;
  for (int digit = 0; digit <= 9; ++digit) {
    Canvas c(kDigitWidth, kDigitHeight);
    Fill(c, 0, 0, kDigitWidth - 1, kDigitHeight - 1, look.window);
    Figure(c, 0, 0, digit, look);
    figures.push_back(c);
  }
  return figures;
}

std::vector<Canvas> HandNames(const Canvas& screen, bool cga) {
  const Look look = LookFor(cga);
  constexpr std::array<std::array<std::string_view, 2>, 8> kNames = {{
      {"TWO", "PAIR"},
      {"THREE OF", "A KIND"},
      {"STRAIGHT", ""},
      {"FLUSH", ""},
      {"FULL", "HOUSE"},
      {"FOUR OF", "A KIND"},
      {"STRAIGHT", "FLUSH"},
      {"ROYAL", "FLUSH"},
  }};
  // The better the hand, the cooler its colour: classes 2-3, 4-6, 7-8 and 9.
  constexpr std::array<std::uint8_t, 8> kEgaColours = {kYellow,     kYellow,      kLightGreen,
                                                       kLightGreen, kLightGreen,  kLightCyan,
                                                       kLightCyan,  kLightMagenta};
  std::vector<Canvas> names;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const auto& name = kNames[i];
    // Entry i is hand class i + 2 in both tables, so their order must match, and it also sets the
    // order of the pictures returned.
    const Ink ink = cga ? look.label : Ink(kEgaColours[i]);
    Canvas c = screen;
    // The font is eight rows high and the picture 22: one line leaves seven rows above and below,
    // two lines leave two rows above, between and below.
    if (name[1].empty()) {
      CentredText(c, kHandCentre, kHandY + 7, name[0], ink);
    } else {
      CentredText(c, kHandCentre, kHandY + 2, name[0], ink);
      CentredText(c, kHandCentre, kHandY + 12, name[1], ink);
    }
    // The cut is wider than the window, so it takes in the window's edges and some cabinet at both
    // sides; this is why the names are drawn on the screen and not on a plain ground.
    names.push_back(Crop(c, kHandX, kHandY, kHandWidth, kHandHeight));
  }
  return names;
}

}  // namespace artgen
