// Picture libraries for the tests of the graphics set: pictures of one colour
// in the geometry of the real set, packed stored by hand or compressed by the
// library tool.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/video.h"

namespace picturetest {

using Bytes = std::vector<std::uint8_t>;

struct PictureShape {
  std::string name;  // after "E_" or "C_"
  int first;         // in the picture table
  int count;
  int width, height;
};

// The set's entries in the order the game loads them, with the geometry that
// gives the bytes per picture of the game's table.
inline const std::vector<PictureShape> kShapes{
    {"GNAME.PIC", 57, 1, 160, 40}, {"BACK.PIC", 0, 1, 640, 200}, {"BLOCKS.PIC", 1, 54, 56, 28},
    {"SOUND.PIC", 55, 2, 90, 13},  {"NUMS.PIC", 58, 10, 12, 9},  {"HANDS.PIC", 68, 8, 96, 22},
};

inline void PutWord(Bytes& bytes, std::uint32_t value, int size) {
  for (int b = 0; b < size; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

// An entry of `count` pictures; picture i is in colour colour_of(i).
template <typename ColourOf>
Bytes Entry(const PictureShape& shape, bool ega, ColourOf colour_of) {
  const int bytes_per_row = (shape.width + 7) / 8 + 1;
  const int planes = ega ? 4 : 1;
  Bytes bytes;
  PutWord(bytes, static_cast<std::uint32_t>(shape.height), 2);
  PutWord(bytes, static_cast<std::uint32_t>(shape.width), 2);
  bytes.push_back(0);
  PutWord(bytes, static_cast<std::uint32_t>(bytes_per_row), 2);
  for (int i = 0; i < shape.count; ++i) {
    const int colour = colour_of(i);
    for (int row = 0; row < shape.height; ++row) {
      for (int plane = 0; plane < planes; ++plane) {
        const std::uint8_t byte = (colour >> plane & 1) != 0 ? 0xFF : 0x00;
        bytes.insert(bytes.end(), static_cast<std::size_t>(bytes_per_row), byte);
      }
    }
  }
  return bytes;
}

struct LibraryEntry {
  std::string name;
  Bytes data;
};

// Every entry stored as it is.
inline void WriteStoredLibrary(const std::filesystem::path& path,
                               const std::vector<LibraryEntry>& entries) {
  constexpr std::uint32_t kChunkHeader = 10;
  Bytes file{'S', 'L', 'I', 'B'};
  PutWord(file, 0, 2);
  PutWord(file, static_cast<std::uint32_t>(entries.size()), 2);
  std::uint32_t offset = 0;
  for (const LibraryEntry& entry : entries) {
    Bytes name(16, 0);
    std::copy(entry.name.begin(), entry.name.end(), name.begin());
    file.insert(file.end(), name.begin(), name.end());
    const auto size = static_cast<std::uint32_t>(entry.data.size());
    PutWord(file, offset, 4);
    PutWord(file, size + kChunkHeader, 4);
    PutWord(file, size, 4);
    PutWord(file, 0, 2);
    offset += size + kChunkHeader;
  }
  for (const LibraryEntry& entry : entries) {
    file.insert(file.end(), {'C', 'U', 'N', 'K'});
    PutWord(file, static_cast<std::uint32_t>(entry.data.size()), 4);
    PutWord(file, 0, 2);
    file.insert(file.end(), entry.data.begin(), entry.data.end());
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Every entry compressed, by the build's library tool; false when it failed.
inline bool WriteCompressedLibrary(const std::filesystem::path& path,
                                   const std::vector<LibraryEntry>& entries) {
  std::string command = std::string(VISTREL_BINARY_DIR) + "/bin/slibtool pack " + path.string();
  for (const LibraryEntry& entry : entries) {
    const std::filesystem::path file = path.parent_path() / ("entry-" + entry.name);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(entry.data.data()),
               static_cast<std::streamsize>(entry.data.size()));
    command += " " + entry.name + "=" + file.string();
  }
  return std::system((command + " > /dev/null").c_str()) == 0;
}

// Picture p of the table is drawn in this colour: odd, so that it shows in
// both modes.
constexpr int ColourOfPicture(int p) { return (2 * p + 1) % 16; }

// The whole set of a mode.
inline std::vector<LibraryEntry> PictureSet(bool ega) {
  std::vector<LibraryEntry> entries;
  for (const PictureShape& shape : kShapes) {
    entries.push_back({(ega ? "E_" : "C_") + shape.name,
                       Entry(shape, ega, [&](int i) { return ColourOfPicture(shape.first + i); })});
  }
  return entries;
}

}  // namespace picturetest
