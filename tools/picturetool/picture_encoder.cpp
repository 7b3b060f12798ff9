/*
 * Cuts a sheet of RGB pixels into equal pictures and packs them into one library entry.
 * EncodeEntry first settles the grid and has CheckSize compare the cell size with the entry's
 * limits, so no pixel is read from a sheet that does not fit. Then it writes one header for the
 * entire entry and the rows of each picture, turning every pixel into a colour number whose bits
 * are spread over the planes.
 */
#include "tools/picturetool/picture_encoder.h"

#include <array>
#include <limits>

#include "platform/host/video_out.h"

namespace pictures {
namespace {

constexpr int kColours = 16;
// A library entry is expanded into one segment and sized in 16 bits.
constexpr std::size_t kMaxEntryBytes = 0xFFFF;

// Holds each rank from 0 to 15 once, so a flat colour lights a matching share of every 4 x 4
// block.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

std::string Size(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A CGA value is 0 or 1, so its single plane 0 carries all of it.
int PixelValue(Mode mode, std::uint32_t rgb, int x, int y) {
  return mode == Mode::kEga ? EgaColour(rgb) : (CgaPixel(rgb, x, y) ? 1 : 0);
}

void CheckSize(const EntryShape& shape, int width, int height, const std::string& file) {
  const std::string prefix = file + ": " + shape.name;
  if ((shape.width != 0 && width != shape.width) || (shape.height != 0 && height != shape.height)) {
    throw PictureError(prefix + " needs pictures of " + Size(shape.width, shape.height) +
                       " pixels, not " + Size(width, height));
  }
  if ((shape.max_width != 0 && width > shape.max_width) ||
      (shape.max_height != 0 && height > shape.max_height)) {
    throw PictureError(prefix + " may be at most " + Size(shape.max_width, shape.max_height) +
                       " pixels, not " + Size(width, height));
  }
  const std::size_t bytes = PictureBytes(shape.mode, width, height);
  // Only the byte count is fixed for some entries, and several sizes can meet it: 676 bytes in EGA
  // are 169 a plane, which 89 x 13 and 96 x 13 both give.
  if (shape.picture_bytes != 0 && bytes != shape.picture_bytes) {
    throw PictureError(prefix + " needs " + std::to_string(shape.picture_bytes) +
                       " bytes a picture, but " + Size(width, height) + " pixels take " +
                       std::to_string(bytes) + " in " + std::string(ModeName(shape.mode)));
  }
  const std::size_t total = kHeaderBytes + bytes * static_cast<std::size_t>(shape.count);
  if (total > kMaxEntryBytes) {
    throw PictureError(prefix + " would take " + std::to_string(total) +
                       " bytes, more than one 64 KiB segment holds");
  }
}

}  // namespace

// Takes the smallest sum of squared channel differences. On a tie the lower index stays, because a
// later colour must be strictly nearer.
std::uint8_t EgaColour(std::uint32_t rgb) {
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int index = 0; index < kColours; ++index) {
    const std::uint32_t colour = pc::PaletteColour(index);
    int distance = 0;
    for (const int shift : {16, 8, 0}) {
      const int d = Channel(rgb, shift) - Channel(colour, shift);
      distance += d * d;
    }
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

bool CgaPixel(std::uint32_t rgb, int x, int y) {
  // Brightness in 0-255 x 1000 (Rec. 601 weights); the thresholds lie
  // strictly between black and white.
  const int brightness = 299 * Channel(rgb, 16) + 587 * Channel(rgb, 8) + 114 * Channel(rgb, 0);
  // Rank 0 gives 7968 and rank 15 gives 247031. A grey of 128 has brightness 128000, which passes
  // ranks 0 to 7 and so lights half the pixels.
  const int threshold = (2 * kBayer[y & 3][x & 3] + 1) * 255 * 1000 / 32;
  return brightness > threshold;
}

std::vector<std::uint8_t> EncodeEntry(const EntryShape& shape, const RgbImage& sheet, int columns,
                                      const std::string& file) {
  // Also keeps the divisions below from meeting a zero.
  if (columns < 1 || columns > shape.count) {
    throw PictureError(file + ": " + shape.name + " holds " + std::to_string(shape.count) +
                       " pictures, so a sheet row holds 1 to " + std::to_string(shape.count));
  }
  // Rounded up: 54 pictures at 13 a row need 5 rows, and the last 11 of the 65 cells stay unread.
  const int rows = (shape.count + columns - 1) / columns;
  if (sheet.width % columns != 0 || sheet.height % rows != 0) {
    throw PictureError(file + ": a sheet of " + Size(columns, rows) + " pictures of " + shape.name +
                       " cannot be " + Size(sheet.width, sheet.height) + " pixels");
  }
  const int width = sheet.width / columns;
  const int height = sheet.height / rows;
  CheckSize(shape, width, height, file);

  const int bytes_per_row = BytesPerRow(width);
  const int planes = Planes(shape.mode);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes +
              PictureBytes(shape.mode, width, height) * static_cast<std::size_t>(shape.count));
  // Height comes before width.
  Put16(out, height);
  Put16(out, width);
  out.push_back(0);  // alignment: every row starts at its first byte's top bit
  Put16(out, bytes_per_row);
  for (int picture = 0; picture < shape.count; ++picture) {
    // With 13 columns of 56 x 28 cells, picture 20 is in column 7 of row 1, so it starts at (392,
    // 28).
    const int left = picture % columns * width;
    const int top = picture / columns * height;
    for (int y = 0; y < height; ++y) {
      for (int plane = 0; plane < planes; ++plane) {
        // Starting from zeros leaves the padding bits and the spare last byte clear; a 56-pixel
        // row fills 7 of its 8 bytes.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes_per_row), 0);
        for (int x = 0; x < width; ++x) {
          // The sheet is read at sheet coordinates, but the dither gets the picture's own x and y,
          // so equal pictures encode alike wherever they lie.
          if ((PixelValue(shape.mode, sheet.At(left + x, top + y), x, y) >> plane & 1) != 0) {
            row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
          }
        }
        out.insert(out.end(), row.begin(), row.end());
      }
    }
  }
  return out;
}

}  // namespace pictures
