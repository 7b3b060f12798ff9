// picturetool MANIFEST OUTPUT_DIR: converts the PNG sheets the manifest names
// into the picture entries of the game's library, one file per entry
// (OUTPUT_DIR/E_BACK.PIC and so on). Nothing is written unless every sheet
// converts.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/picturetool/manifest.h"
#include "tools/picturetool/rgb_image.h"

namespace {

constexpr int kUsageError = 64;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: picturetool MANIFEST OUTPUT_DIR\n";
    return kUsageError;
  }
  const std::filesystem::path output = argv[2];
  try {
    for (const pictures::ConvertedEntry& entry : pictures::ConvertManifest(argv[1])) {
      const std::filesystem::path path = output / entry.name;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(entry.data.data()),
                static_cast<std::streamsize>(entry.data.size()));
      out.close();
      if (!out) throw pictures::PictureError(path.string() + ": cannot be written");
    }
  } catch (const pictures::PictureError& error) {
    std::cerr << "picturetool: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
