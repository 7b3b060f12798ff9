// The manifest of the picture set: which PNG sheet becomes which library entry.
//
// One entry a line: ENTRY MODE FILE [COLUMNS], for example
//   E_BLOCKS.PIC  ega  cards_ega.png  13
// MODE is "ega" or "cga" and must be the entry's; FILE is relative to the
// manifest; COLUMNS (default 1) is how many pictures a sheet row holds.
// Blank lines and lines starting with "#" are skipped. Every entry of the
// picture table appears exactly once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picturetool/picture_table.h"

namespace pictures {

struct ManifestLine {
  const EntryShape* shape = nullptr;
  std::string file;
  int columns = 1;
};

// Throws PictureError naming `manifest` and the line.
std::vector<ManifestLine> ParseManifest(std::string_view text, const std::string& manifest);

struct ConvertedEntry {
  std::string name;
  std::vector<std::uint8_t> data;
};

// Reads the manifest and converts every sheet it names, in its order.
std::vector<ConvertedEntry> ConvertManifest(const std::filesystem::path& manifest);

}  // namespace pictures
