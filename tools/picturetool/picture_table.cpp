#include "tools/picturetool/picture_table.h"

#include <array>
#include <vector>

namespace pictures {
namespace {

struct EntryKind {
  std::string_view base;
  int count;
  std::size_t ega_bytes;
  std::size_t cga_bytes;
  int width, height, max_width, max_height;
};

// The screen is 640 x 200; the cards fix the board's grid; the game's name
// sits in the about box above its first line of text (300 x 121, the name
// two pixels below the top, the text from 39 pixels down).
constexpr std::array<EntryKind, 6> kKinds = {{
    {"GNAME", 1, 0, 0, 0, 0, 296, 36},
    {"BACK", 1, 0, 0, 640, 200, 0, 0},
    {"BLOCKS", 54, 896, 224, 56, 28, 0, 0},
    {"SOUND", 2, 676, 169, 0, 0, 0, 0},
    {"NUMS", 10, 108, 27, 0, 0, 0, 0},
    {"HANDS", 8, 1144, 286, 0, 0, 0, 0},
}};

std::vector<EntryShape> BuildTable() {
  std::vector<EntryShape> table;
  for (const Mode mode : {Mode::kEga, Mode::kCga}) {
    for (const EntryKind& kind : kKinds) {
      EntryShape shape;
      shape.name = std::string(mode == Mode::kEga ? "E_" : "C_") + std::string(kind.base) + ".PIC";
      shape.mode = mode;
      shape.count = kind.count;
      shape.picture_bytes = mode == Mode::kEga ? kind.ega_bytes : kind.cga_bytes;
      shape.width = kind.width;
      shape.height = kind.height;
      shape.max_width = kind.max_width;
      shape.max_height = kind.max_height;
      table.push_back(shape);
    }
  }
  return table;
}

}  // namespace

int Planes(Mode mode) { return mode == Mode::kEga ? kEgaPlanes : kCgaPlanes; }

std::string_view ModeName(Mode mode) { return mode == Mode::kEga ? "ega" : "cga"; }

int BytesPerRow(int width) { return (width + 7) / 8 + 1; }

std::size_t PictureBytes(Mode mode, int width, int height) {
  return static_cast<std::size_t>(height) * static_cast<std::size_t>(BytesPerRow(width)) *
         static_cast<std::size_t>(Planes(mode));
}

std::span<const EntryShape> PictureTable() {
  static const std::vector<EntryShape> table = BuildTable();
  return table;
}

const EntryShape* FindEntry(std::string_view name) {
  for (const EntryShape& shape : PictureTable()) {
    if (shape.name == name) return &shape;
  }
  return nullptr;
}

}  // namespace pictures
