// artgen OUTPUT_DIR [PREVIEW_DIR]: draws the picture sheets of the game into
// OUTPUT_DIR (assets/pictures); with PREVIEW_DIR also enlarged copies at
// about the shape a monitor gives them.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/cards.h"
#include "tools/artgen/screen.h"
#include "tools/artgen/title.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPreviewSx = 2;
constexpr int kPreviewSy = 5;

// Sheet rows as the manifest gives them.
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

// A game in progress, to judge the pictures together.
artgen::Canvas Playing(const artgen::Canvas& screen, bool cga) {
  artgen::Canvas c = screen;
  const auto cards = artgen::AllCards(cga);
  const auto put = [&](int value, int col, int row) {
    artgen::Blit(c, cards[static_cast<std::size_t>(value - 1)], 24 + col * 56, 1 + row * 7);
  };
  const int rows[5][5] = {{0, 0, 20, 0, 0},
                          {0, 12, 33, 0, 0},
                          {27, 25, 46, 53, 0},
                          {1, 14, 40, 9, 22},
                          {13, 26, 52, 5, 31}};
  for (int r = 0; r < 5; ++r) {
    for (int col = 0; col < 5; ++col) {
      if (rows[r][col] != 0) put(rows[r][col], 3 + col, 8 + 4 * r);
    }
  }
  put(10, 5, 3);
  put(54, 0, 2);
  put(37, 9, 2);
  put(48, 10, 2);
  artgen::Blit(c, artgen::SoundButtons(screen, cga)[0], 77, 95);
  const auto figures = artgen::Figures(cga);
  const int score[5] = {0, 1, 2, 7, 5};
  for (int k = 0; k < 5; ++k) {
    artgen::Blit(c, figures[static_cast<std::size_t>(score[k])], 493 + 12 * k, 94);
  }
  artgen::Blit(c, artgen::HandNames(screen, cga)[4], 474, 132);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: artgen OUTPUT_DIR [PREVIEW_DIR]\n";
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
    if (!preview.empty()) {
      pc::WritePng((preview / ("playing" + mode)).string(),
                   artgen::Magnified(Playing(screen, cga), cga, kPreviewSx, kPreviewSy));
    }
  }
  return ok ? 0 : 1;
}
