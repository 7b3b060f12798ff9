// artgen OUTPUT_DIR [PREVIEW_DIR]: draws the picture sheets of the game into
// OUTPUT_DIR (assets/pictures); with PREVIEW_DIR also enlarged copies at
// about the shape a monitor gives them.
// artgen --icon FILE: the desktop icon (assets/desktop/zandole.png), two of
// the game's cards on its felt.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/host/png_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/cards.h"
#include "tools/artgen/screen.h"
#include "tools/artgen/title.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPreviewSx = 2;
constexpr int kPreviewSy = 5;

// Pictures a sheet row, as assets/pictures/pictures.txt reads them.
constexpr int kCardColumns = 13;
constexpr int kSoundColumns = 1;
constexpr int kFigureColumns = 10;
constexpr int kHandColumns = 1;

bool Write(const fs::path& dir, const fs::path& preview, const std::string& name,
           const artgen::Canvas& canvas, bool cga) {
  if (!pc::WritePng((dir / name).string(), artgen::ToFrame(canvas, cga))) {
    std::cerr << "artgen: cannot write " << (dir / name).string() << "\n";
    return false;
  }
  if (!preview.empty()) {
    pc::WritePng((preview / name).string(), artgen::Magnified(canvas, cga, kPreviewSx, kPreviewSy));
  }
  return true;
}

// The icon is square on the desktop, so each card row is doubled to give the
// card the shape it has on a PC monitor.
constexpr int kIconSize = 64;

bool WriteIcon(const fs::path& file) {
  artgen::Canvas icon(kIconSize, kIconSize, artgen::kGreen);
  const auto place = [&icon](const artgen::Canvas& card, int x, int y) {
    for (int row = 0; row < card.height() * 2; ++row) {
      for (int col = 0; col < card.width(); ++col) {
        icon.Set(x + col, y + row, card.At(col, row / 2));
      }
    }
  };
  place(artgen::Card(artgen::kJoker, false), 7, 1);
  place(artgen::Card(1, false), 1, 7);
  if (!pc::WritePng(file.string(), artgen::ToFrame(icon, false))) {
    std::cerr << "artgen: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icon") {
    return WriteIcon(argv[2]) ? 0 : 1;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: artgen OUTPUT_DIR [PREVIEW_DIR]   or   artgen --icon FILE\n";
    return 64;
  }
  const fs::path dir = argv[1];
  const fs::path preview = argc == 3 ? fs::path(argv[2]) : fs::path();
  bool ok = true;
  for (const bool cga : {false, true}) {
    const std::string mode = cga ? "_cga.png" : "_ega.png";
    const artgen::Canvas screen = artgen::PlayingScreen(cga);
    const std::vector<std::pair<std::string, artgen::Canvas>> sheets = {
        {"title", artgen::GameName(cga)},
        {"screen", screen},
        {"cards", artgen::Sheet(artgen::AllCards(cga), kCardColumns)},
        {"sound", artgen::Sheet(artgen::SoundButtons(screen, cga), kSoundColumns)},
        {"figures", artgen::Sheet(artgen::Figures(cga), kFigureColumns)},
        {"hands", artgen::Sheet(artgen::HandNames(screen, cga), kHandColumns)},
    };
    for (const auto& [name, canvas] : sheets) {
      ok = Write(dir, preview, name + mode, canvas, cga) && ok;
    }
  }
  return ok ? 0 : 1;
}
