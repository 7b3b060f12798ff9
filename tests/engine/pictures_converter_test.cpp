// The picture converter: colours for each mode, the stored layout of a
// picture, and the refusal of sheets that do not fit their entry.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pictures_support.h"
#include "platform/host/png_writer.h"
#include "slib_support.h"
#include "tools/picturetool/manifest.h"
#include "tools/picturetool/picture_encoder.h"

namespace {

using pictures::Mode;
using pictures::PictureError;
using pictures::RgbImage;

// Turns small made-up sheets into stored pictures and checks the bytes, or the message when a
// sheet is refused. Plain makes a sheet of one colour, and Refusal reduces a conversion to its
// error text, empty on success. The colour functions are tried alone first, then EncodeEntry with
// single sheets, and last ConvertManifest, which reads a whole manifest and its files.
// PictureManifestTest builds those manifests from the real one with a single line changed.
RgbImage Plain(int width, int height, std::uint32_t rgb = 0) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb)};
}

// The message of the refusal, or "" when the sheet converts.
template <class Call>
std::string Refusal(Call&& call) {
  try {
    // Only a PictureError counts as a refusal; another exception would fail the test.
    call();
  } catch (const PictureError& error) {
    return error.what();
  }
  return "";
}

TEST(PictureColours, EgaTakesTheNearestOfTheSixteenColours) {
  // A palette colour has to come back as its own index, so sheets drawn in these colours convert
  // without change.
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(pictures::EgaColour(pc::PaletteColour(index)), index);
  }
  EXPECT_EQ(pictures::EgaColour(0xA00808), 4);  // a dark red
  EXPECT_EQ(pictures::EgaColour(0xF0F0F0), 15);
  EXPECT_EQ(pictures::EgaColour(0x6060FF), 9);  // light blue
}

TEST(PictureColours, CgaKeepsBlackAndWhiteAndDithersTheRest) {
  // The pixels lit in a 4 x 4 tile measure the brightness: 80h of FFh lights half of the 16, AAh
  // two thirds, rounded to 11.
  constexpr int kSize = 4;
  const auto lit = [](std::uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) n += pictures::CgaPixel(rgb, x, y) ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(lit(0x000000), 0);
  EXPECT_EQ(lit(0xFFFFFF), 16);
  EXPECT_EQ(lit(0x808080), 8);
  EXPECT_EQ(lit(0xAAAAAA), 11);             // light grey
  // Both have AAh in a single channel, so the channels must carry different weights.
  EXPECT_LT(lit(0xAA0000), lit(0x00AA00));  // red is darker than green
}

TEST(PictureLayout, RowsHoldTheirPlanesInTurnMostSignificantBitFirst) {
  pictures::EntryShape shape;
  shape.name = "T.PIC";
  shape.count = 2;
  shape.mode = Mode::kEga;
  // Two pictures of 9 x 1 side by side: a white pixel at x 0 and a light
  // red one (12 = planes 2 and 3) at x 8 of the first; the second blank.
  RgbImage sheet = Plain(18, 1);
  sheet.pixels[0] = 0xFFFFFF;
  sheet.pixels[8] = pc::PaletteColour(12);
  const auto bytes = pictures::EncodeEntry(shape, sheet, 2, "t.png");
  const std::vector<std::uint8_t> header = {1, 0, 9, 0, 0, 3, 0};
  // Seven header bytes, then two pictures of one row in four planes. Nine pixels need two bytes,
  // and a row has one more at its end, which makes 3 * 4 = 12.
  ASSERT_EQ(bytes.size(), 7u + 2 * 12);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7), header);
  // White sets the top bit in all four planes. The pixel at x 8 is the top bit of the second byte,
  // and only in planes 2 and 3.
  const std::vector<std::uint8_t> first = {0x80, 0, 0, 0x80, 0, 0, 0x80, 0x80, 0, 0x80, 0x80, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 7, bytes.begin() + 19), first);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 19, bytes.end()),
            std::vector<std::uint8_t>(12, 0));

  shape.mode = Mode::kCga;
  const auto cga = pictures::EncodeEntry(shape, sheet, 2, "t.png");
  // One plane only. The light red pixel is dithered and comes out lit at this spot.
  const std::vector<std::uint8_t> cga_first = {0x80, 0x80, 0};
  ASSERT_EQ(cga.size(), 7u + 2 * 3);
  EXPECT_EQ(std::vector<std::uint8_t>(cga.begin() + 7, cga.begin() + 10), cga_first);
}

TEST(PictureSizes, SheetsThatDoNotFitTheirEntryAreRefused) {
  struct Case {
    const char* entry;
    int width, height, columns;
    const char* says;
  };
  // Row bytes are the width rounded up to whole bytes plus one. 17 pixels take 3 + 1 = 4, times 9
  // rows 36; 90 pixels take 12 + 1 = 13, times 14 rows and 4 planes 728. The E_HANDS.PIC sheet is
  // 177 high, which 8 pictures cannot share evenly.
  const Case cases[] = {
      {"E_BLOCKS.PIC", 13 * 57, 5 * 28, 13, "needs pictures of 56 x 28 pixels, not 57 x 28"},
      {"C_BLOCKS.PIC", 13 * 56, 5 * 27, 13, "needs pictures of 56 x 28 pixels, not 56 x 27"},
      {"E_BACK.PIC", 640, 199, 1, "needs pictures of 640 x 200 pixels, not 640 x 199"},
      {"C_NUMS.PIC", 10 * 17, 9, 10, "needs 27 bytes a picture, but 17 x 9 pixels take 36 in cga"},
      {"E_SOUND.PIC", 90, 2 * 14, 1, "needs 676 bytes a picture, but 90 x 14 pixels take 728"},
      {"E_HANDS.PIC", 96, 8 * 22 + 1, 1, "a sheet of 1 x 8 pictures of E_HANDS.PIC cannot be"},
      {"E_NUMS.PIC", 120, 9, 11, "holds 10 pictures"},
      {"E_GNAME.PIC", 300, 32, 1, "may be at most 296 x 36 pixels, not 300 x 32"},
      {"C_GNAME.PIC", 280, 40, 1, "may be at most 296 x 36 pixels, not 280 x 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const pictures::EntryShape* shape = pictures::FindEntry(c.entry);
    ASSERT_NE(shape, nullptr);
    const std::string message = Refusal(
        [&] { pictures::EncodeEntry(*shape, Plain(c.width, c.height), c.columns, "sheet.png"); });
    // The message has to begin with the sheet's name, so that the user knows which file to change.
    EXPECT_EQ(message.rfind("sheet.png: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  // 96 pixels are 12 bytes and the extra one, so 13; the two pictures are 13 rows high.
  EXPECT_EQ(Refusal([] {
              pictures::EncodeEntry(*pictures::FindEntry("C_SOUND.PIC"), Plain(96, 26), 1, "s");
            }),
            "")
      << "any width whose rows take 13 bytes fits the sound button's entry";
}

class PictureManifestTest : public slibtest::EngineFilesTest {
 protected:
  // The committed manifest with its sheets given by full path, without the
  // line of `entry` and with `replacement` as its last line.
  std::string Manifest(const std::string& entry, const std::string& replacement) {
    std::ifstream in(picturetest::kSheetDir / "pictures.txt");
    std::string text;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string name, mode, file, columns;
      words >> name >> mode >> file >> columns;
      // Blank lines and comments are dropped, so line numbers in later messages count entries
      // only.
      if (name.empty() || name[0] == '#') continue;
      if (name == entry) continue;
      // The new manifest lies in another directory than the sheets, so their names need the full
      // path.
      text +=
          name + " " + mode + " " + (picturetest::kSheetDir / file).string() + " " + columns + "\n";
    }
    if (!replacement.empty()) text += replacement + "\n";
    return Put("pictures.txt", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
};

TEST_F(PictureManifestTest, ARefusedSheetIsNamedWithItsPath) {
  // 28 * 5 + 2 = 142 rows do not divide among 5 rows of cards, while the width of 728 is right.
  pc::Frame frame{56 * 13, 28 * 5 + 2, {}};
  frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
  const std::string sheet = (dir_ / "cards.png").string();
  ASSERT_TRUE(pc::WritePng(sheet, frame));
  const std::string manifest = Manifest("C_BLOCKS.PIC", "C_BLOCKS.PIC cga " + sheet + " 13");
  EXPECT_EQ(Refusal([&] { pictures::ConvertManifest(manifest); }),
            sheet + ": a sheet of 13 x 5 pictures of C_BLOCKS.PIC cannot be 728 x 142 pixels");

  // The unchanged manifest converts, so the refusal above came from the new sheet alone.
  EXPECT_EQ(Refusal([&] { pictures::ConvertManifest(Manifest("", "")); }), "");
}

TEST_F(PictureManifestTest, EveryEntryOnceWithItsOwnMode) {
  struct Case {
    const char* entry;
    const char* line;
    const char* says;
  };
  // There is no x.png: these messages show that an entry's line is checked before its sheet is
  // opened. Only the last case gets as far as the file.
  const Case cases[] = {
      {"E_NUMS.PIC", "", ": no sheet for E_NUMS.PIC"},
      {"E_NUMS.PIC", "E_NUMS.PIC cga x.png 10", ":12: E_NUMS.PIC is an ega entry, not cga"},
      {"E_NUMS.PIC", "E_NUMBERS.PIC ega x.png 10", ":12: no picture entry E_NUMBERS.PIC"},
      {"E_NUMS.PIC", "E_BACK.PIC ega x.png", ":12: E_BACK.PIC is named twice"},
      {"E_NUMS.PIC", "E_NUMS.PIC ega x.png ten", ":12: bad column count ten"},
      {"E_NUMS.PIC", "E_NUMS.PIC ega", ":12: expected ENTRY MODE FILE [COLUMNS]"},
      {"E_NUMS.PIC", "E_NUMS.PIC ega missing.png 10", "missing.png: not a readable PNG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string message =
        Refusal([&] { pictures::ConvertManifest(Manifest(c.entry, c.line)); });
    // The messages begin with a path that depends on the test directory, so only the part after it
    // is looked for.
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

}  // namespace
