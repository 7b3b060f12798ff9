// The playing screen put together from the library's pictures with the
// engine's drawing, in both modes: the background, cards in the pit, on a
// shoulder and falling, the sound button, the score and a hand name. The
// shots are kept in tests/reference; a change to the art or to the drawing
// shows up as a difference from them.
#include <gtest/gtest.h>

#include <vector>

#include "pictures_support.h"
#include "platform/host/png_writer.h"
#include "platform/host/video_out.h"
#include "slib_support.h"
#include "tools/picturetool/rgb_image.h"

namespace {

namespace fs = std::filesystem;
using picturetest::Picture;

constexpr int kFaceDown = 54;

// The pictures of one entry, each record kept for the whole drawing as the
// game keeps them (a put may shift a picture's rows in place).
struct Entry {
  engine::FarPointer block;
  std::vector<engine::ScreenImage> pictures;
};

Entry Load(bool ega, const char* base, int count) {
  const std::string name = std::string(ega ? "E_" : "C_") + base + ".PIC";
  Entry entry;
  entry.block = engine::LoadSLIBFile(picturetest::kLibrary.string(), name);
  EXPECT_FALSE(entry.block.IsNull()) << name;
  if (entry.block.IsNull()) return entry;
  const std::size_t size = (engine::FarRoom(entry.block) - picturetest::kHeader) / count;
  for (int i = 0; i < count; ++i) entry.pictures.push_back(Picture(entry.block, size, i));
  return entry;
}

void PutCard(Entry& cards, int value, int column, int fine_row) {
  engine::PutImage(static_cast<std::uint16_t>(24 + 56 * column),
                   static_cast<std::uint16_t>(1 + 7 * fine_row), 0,
                   cards.pictures[static_cast<std::size_t>(value - 1)]);
}

pc::Frame DrawPlayingScreen(bool ega) {
  engine::InitGraphics(ega ? engine::kEgaMode : engine::kCgaMode);
  Entry back = Load(ega, "BACK", 1);
  Entry cards = Load(ega, "BLOCKS", 54);
  Entry sound = Load(ega, "SOUND", 2);
  Entry figures = Load(ega, "NUMS", 10);
  Entry hands = Load(ega, "HANDS", 8);
  if (hands.pictures.empty() || back.pictures.empty() || cards.pictures.empty() ||
      sound.pictures.empty() || figures.pictures.empty()) {
    return {};
  }
  engine::PutImage(0, 0, 0, back.pictures[0]);
  // Pit rows from the top card row down (fine rows 8 to 24), 0 = empty.
  constexpr int kPit[5][5] = {{0, 0, 20, 0, 0},
                              {0, 12, 33, 0, 0},
                              {27, 25, 46, 53, 0},
                              {1, 14, 40, 9, 22},
                              {13, 26, 52, 5, 31}};
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (kPit[row][col] != 0) PutCard(cards, kPit[row][col], 3 + col, 8 + 4 * row);
    }
  }
  PutCard(cards, 10, 5, 3);  // falling
  PutCard(cards, kFaceDown, 0, 2);
  PutCard(cards, 37, 9, 2);
  PutCard(cards, 48, 10, 2);
  engine::PutImage(77, 95, 0, sound.pictures[0]);
  constexpr int kScore[5] = {0, 1, 2, 7, 5};
  for (int k = 0; k < 5; ++k) {
    engine::PutImage(static_cast<std::uint16_t>(493 + 12 * k), 94, 0,
                     figures.pictures[static_cast<std::size_t>(kScore[k])]);
  }
  constexpr int kFullHouse = 6;
  engine::PutImage(474, 132, 0, hands.pictures[kFullHouse - 2]);
  pc::Frame frame = pc::RenderVideo();
  for (const Entry* e : {&back, &cards, &sound, &figures, &hands}) engine::farfree(e->block);
  return frame;
}

class PlayingScreenTest : public slibtest::EngineFilesTest {};

TEST_F(PlayingScreenTest, LooksAsTheReferenceShotsInBothModes) {
  const fs::path shots = fs::path(VISTREL_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  for (const bool ega : {true, false}) {
    const std::string name = ega ? "mode14_playing.png" : "mode6_playing.png";
    SCOPED_TRACE(name);
    const pc::Frame frame = DrawPlayingScreen(ega);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 200);
    const fs::path shot = shots / name;
    ASSERT_TRUE(pc::WritePng(shot.string(), frame));

    const fs::path reference = fs::path(VISTREL_SOURCE_DIR) / "tests/reference" / name;
    pictures::RgbImage expected;
    try {
      expected = pictures::ReadPng(reference.string());
    } catch (const pictures::PictureError& error) {
      ADD_FAILURE() << error.what() << "; the new shot is " << shot;
      continue;
    }
    ASSERT_EQ(expected.width, frame.width);
    ASSERT_EQ(expected.height, frame.height);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      if (frame.pixels[i] != expected.pixels[i]) ++differ;
    }
    EXPECT_EQ(differ, 0u) << "pixels differ from " << reference << "; the new shot is " << shot
                          << " (copy it over when the change is meant)";
  }
}

}  // namespace
