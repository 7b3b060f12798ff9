// Sheets of RGB pixels into library entries: the 7-byte picture header and
// the pixel rows of each picture, EGA as four planes a row, CGA one bit a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picturetool/picture_table.h"
#include "tools/picturetool/rgb_image.h"

namespace pictures {

// The nearest of the sixteen EGA colours; the exact colours give their index.
std::uint8_t EgaColour(std::uint32_t rgb);
// Two colours: a pixel is set when its brightness passes a 4 x 4 ordered
// dither threshold at (x, y) of its picture. Black and white pass unchanged,
// so art drawn for two colours converts exactly; other colours become an
// even dot pattern in proportion to their brightness.
bool CgaPixel(std::uint32_t rgb, int x, int y);

// The sheet holds the entry's pictures left to right and top to bottom,
// `columns` a row, in cells of one size; cells past the last picture are
// not read. Throws PictureError, naming `file`, when the sheet or its
// pictures do not have the size the entry demands.
std::vector<std::uint8_t> EncodeEntry(const EntryShape& shape, const RgbImage& sheet, int columns,
                                      const std::string& file);

}  // namespace pictures
