// The built picture library: every entry loads through the game's loader,
// holds the pictures the game cuts from it at the sizes it expects, and
// comes out byte for byte as the converter wrote it.
#include <gtest/gtest.h>

#include <algorithm>

#include "pictures_support.h"
#include "slib_support.h"
#include "tools/slib/slibpack.h"

namespace {

using picturetest::EntryName;
using picturetest::Get16;
using picturetest::kEntries;
using picturetest::kHeader;

// Checks each entry of the shared table in both its E_ and C_ forms. One test loads the entry,
// reads the sizes from its seven-byte header and holds them against the table and the block's
// length; the other compares the loaded bytes with the converter's own file. The fixture supplies
// a fresh far heap, and each block is freed before the next load.
class PictureLibraryTest : public slibtest::EngineFilesTest {};

TEST_F(PictureLibraryTest, EveryEntryLoadsWithTheSizesTheGameCutsItInto) {
  for (const bool ega : {true, false}) {
    const std::size_t planes = ega ? 4 : 1;
    for (const auto& kind : kEntries) {
      const std::string name = EntryName(ega, kind);
      SCOPED_TRACE(name);
      const engine::FarPointer entry = engine::LoadSLIBFile(picturetest::kLibrary.string(), name);
      ASSERT_FALSE(entry.IsNull()) << "not in " << picturetest::kLibrary;
      const auto bytes = engine::FarBytes(entry, engine::FarRoom(entry));
      ASSERT_GE(bytes.size(), kHeader);
      const int height = Get16(bytes, 0);
      const int width = Get16(bytes, 2);
      const int bytes_per_row = Get16(bytes, 5);
      EXPECT_EQ(bytes[4], 0) << "alignment";
      // Each row carries one byte beyond its width: 56 pixels take 7 + 1 = 8 bytes, so 28 rows
      // make 224 bytes, and four planes 896, as the BLOCKS row of the table says.
      EXPECT_EQ(bytes_per_row, (width + 7) / 8 + 1);
      const std::size_t picture = static_cast<std::size_t>(height * bytes_per_row) * planes;
      if (kind.ega_bytes != 0) {
        EXPECT_EQ(picture, ega ? kind.ega_bytes : kind.cga_bytes);
      }
      // An exact match, so neither a missing picture nor trailing bytes pass: E_BLOCKS must be 7 +
      // 54 x 896 = 48391 bytes.
      EXPECT_EQ(bytes.size(), kHeader + picture * static_cast<std::size_t>(kind.count));
      if (kind.width != 0) {
        EXPECT_EQ(width, kind.width);
      }
      if (kind.height != 0) {
        EXPECT_EQ(height, kind.height);
      }
      if (kind.room_width != 0) {
        EXPECT_LE(width, kind.room_width);
      }
      if (kind.room_height != 0) {
        EXPECT_LE(height, kind.room_height);
      }
      engine::farfree(entry);
    }
  }
}

TEST_F(PictureLibraryTest, EveryEntryComesBackAsTheConverterWroteIt) {
  const auto file = picturetest::ReadFile(picturetest::kLibrary);
  for (const slib::LibraryEntry& entry : slib::ReadLibrary(file).entries) {
    EXPECT_EQ(entry.compression, slib::kLzhuf) << entry.name;
  }
  for (const bool ega : {true, false}) {
    for (const auto& kind : kEntries) {
      const std::string name = EntryName(ega, kind);
      SCOPED_TRACE(name);
      const auto written = picturetest::ReadFile(picturetest::kEntryDir / name);
      // ReadFile gives an empty vector for a file it can't open, so this also catches a missing
      // one.
      ASSERT_FALSE(written.empty());
      const engine::FarPointer entry = engine::LoadSLIBFile(picturetest::kLibrary.string(), name);
      ASSERT_FALSE(entry.IsNull());
      const auto loaded = engine::FarBytes(entry, engine::FarRoom(entry));
      EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), written.begin(), written.end()));
      engine::farfree(entry);
    }
  }
}

}  // namespace
