// artgen OUTPUT_DIR [PREVIEW_DIR]: draws the picture sheets of the game into
// OUTPUT_DIR (assets/pictures); with PREVIEW_DIR also enlarged copies at
// about the shape a monitor gives them.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/png_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/cards.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPreviewSx = 2;
constexpr int kPreviewSy = 5;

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: artgen OUTPUT_DIR [PREVIEW_DIR]\n";
    return 64;
  }
  const fs::path dir = argv[1];
  const fs::path preview = argc == 3 ? fs::path(argv[2]) : fs::path();
  constexpr int kCardColumns = 13;
  bool ok = true;
  for (const bool cga : {false, true}) {
    const std::string mode = cga ? "cga" : "ega";
    ok = Write(dir, preview, "cards_" + mode + ".png",
               artgen::Sheet(artgen::AllCards(cga), kCardColumns), cga) &&
         ok;
  }
  return ok ? 0 : 1;
}
