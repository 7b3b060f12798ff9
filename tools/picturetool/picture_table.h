// The picture set the game takes from its library: for each entry the mode,
// how many pictures the game cuts it into and how many data bytes each one
// takes, and the sizes the screen layout leaves for it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pictures {

enum class Mode { kEga, kCga };

inline constexpr int kEgaPlanes = 4;
inline constexpr int kCgaPlanes = 1;
inline constexpr int kHeaderBytes = 7;  // height, width, alignment, bytes per row

struct EntryShape {
  std::string name;
  Mode mode = Mode::kEga;
  int count = 1;
  // Data bytes of each picture; 0 for an entry that is one picture whose
  // size only the limits below fix.
  std::size_t picture_bytes = 0;
  // An exact size the layout demands (0: any), and upper bounds (0: none).
  int width = 0;
  int height = 0;
  int max_width = 0;
  int max_height = 0;
};

int Planes(Mode mode);
std::string_view ModeName(Mode mode);
// Stored bytes of one row of one plane: every pixel and a spare byte.
int BytesPerRow(int width);
std::size_t PictureBytes(Mode mode, int width, int height);

// The twelve entries, EGA first, in the order the game loads them.
std::span<const EntryShape> PictureTable();
// Null for a name that is not in the table.
const EntryShape* FindEntry(std::string_view name);

}  // namespace pictures
