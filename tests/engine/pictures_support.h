// Shared by the picture set's tests: where the build puts the library and
// the converted entries, the game's table of entries, and the entries cut
// into pictures as the game cuts them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/farmem.h"
#include "engine/slib.h"
#include "engine/video.h"

namespace picturetest {

inline const std::filesystem::path kLibrary =
    std::filesystem::path(VISTREL_BINARY_DIR) / "share/games/zandole/ZNDLGFX.LIB";
inline const std::filesystem::path kEntryDir =
    std::filesystem::path(VISTREL_BINARY_DIR) / "assets/pictures/entries";
inline const std::filesystem::path kSheetDir =
    std::filesystem::path(VISTREL_SOURCE_DIR) / "assets/pictures";

constexpr std::size_t kHeader = 7;

// The entries the game loads, with what it cuts them into and where it puts
// them: bytes a picture (0: the entry is one picture), an exact size (0:
// any) and the room the screen leaves (0: no bound).
struct EntryKind {
  const char* base;
  int count;
  std::size_t ega_bytes;
  std::size_t cga_bytes;
  int width, height;
  int room_width, room_height;
};
inline constexpr std::array<EntryKind, 6> kEntries = {{
    {"GNAME", 1, 0, 0, 0, 0, 296, 36},       // above the about box's text
    {"BACK", 1, 0, 0, 640, 200, 0, 0},       // the whole screen
    {"BLOCKS", 54, 896, 224, 56, 28, 0, 0},  // the board's cells
    {"SOUND", 2, 676, 169, 0, 0, 90, 13},    // inside button 2 from (77, 95)
    {"NUMS", 10, 108, 27, 0, 0, 12, 9},      // 12 pixels apart from x 493
    {"HANDS", 8, 1144, 286, 0, 0, 166, 68},  // from (474, 132) to the screen's edge
}};

inline std::string EntryName(bool ega, const EntryKind& kind) {
  return std::string(ega ? "E_" : "C_") + kind.base + ".PIC";
}

inline std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Picture i of a loaded entry: the entry's header, the data at 7 + i x size.
inline engine::ScreenImage Picture(engine::FarPointer entry, std::size_t size, int i) {
  const auto header = engine::FarBytes(entry, kHeader);
  engine::ScreenImage image;
  image.height = Get16(header, 0);
  image.width = Get16(header, 2);
  image.alignment = header[4];
  image.bytes_per_row = Get16(header, 5);
  image.data = engine::FarBytes(entry + static_cast<std::uint32_t>(kHeader + size * i),
                                static_cast<std::uint32_t>(size));
  return image;
}

}  // namespace picturetest
