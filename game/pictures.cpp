/*
 * Turns library entries into a table of pictures and draws them by index. LoadEntry stores an
 * entry under its first picture number, and SplitPicture then cuts it into consecutive table
 * slots. The size of the first card picture sets the cell grid, so the cards must be split before
 * CellOnScreen or CaptureCellBackgrounds is used.
 */
#include "game/pictures.h"

#include <span>

#include "engine/slib.h"
#include "game/graphics.h"

namespace game {

namespace {

PicturesState g_pictures;

// Low byte first: 2Ch, 01h gives 012Ch = 300. The caller makes sure that at + 1 is inside the
// span.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

PicturesState& PictureSet() { return g_pictures; }

void ResetPictures() { g_pictures = {}; }

bool LoadEntry(int first, std::string_view entry_name) {
  const engine::FarPointer entry = engine::LoadSLIBFile(kPictureLibrary, entry_name);
  g_pictures.entries[first] = entry;
  return !entry.IsNull();
}

bool SplitPicture(int first, int count, std::uint32_t size) {
  const engine::FarPointer entry = g_pictures.entries[first];
  const std::uint32_t room = engine::FarRoom(entry);
  if (room < kPictureHeaderBytes) return false;
  if (size == 0) size = room - kPictureHeaderBytes;
  // The product is taken in 64 bits so that a large size and count cannot wrap round and seem to
  // fit. For 12 pictures of 100 bytes the entry needs 7 + 1200 = 1207 bytes.
  if (room - kPictureHeaderBytes < std::uint64_t{size} * static_cast<std::uint32_t>(count)) {
    return false;
  }
  const std::span<const std::uint8_t> header = engine::FarBytes(entry, kPictureHeaderBytes);
  for (int i = 0; i < count; ++i) {
    engine::ScreenImage& picture = g_pictures.Pictures[first + i];
    picture.height = Word(header, 0);
    picture.width = Word(header, 2);
    picture.alignment = header[4];
    picture.bytes_per_row = Word(header, 5);
    // Pictures follow the one header without gaps: with size 100, picture 2 starts at 7 + 200 =
    // 207.
    picture.data =
        engine::FarBytes(entry + kPictureHeaderBytes + static_cast<std::uint32_t>(i) * size, size);
  }
  return true;
}

CellPlace CellOnScreen(int column, int row) {
  const engine::ScreenImage& card = g_pictures.Pictures[kFirstCardPicture];
  // With a card 40 wide and 60 high, and four fine rows to a card, cell (3, 8) lies 120 right of
  // and 120 below the grid's corner.
  return {static_cast<std::uint16_t>(kGridLeft + column * card.width),
          static_cast<std::uint16_t>(kGridTop + row * (card.height / kRowsPerCard))};
}

void CaptureCellBackgrounds() {
  const engine::ScreenImage& card = g_pictures.Pictures[kFirstCardPicture];
  const int height = card.height / kRowsPerCard;
  // This must run while the empty board is on the screen; a card already drawn would be saved as
  // background and come back whenever its cell is repainted.
  for (int row = 0; row < kFineRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const CellPlace at = CellOnScreen(column, row);
      engine::SaveArea(at.x, at.y, static_cast<std::uint16_t>(at.x + card.width - 1),
                       static_cast<std::uint16_t>(at.y + height - 1),
                       g_pictures.CellBackgrounds[column][row]);
    }
  }
}

void FreePictures() {
  for (auto& column : g_pictures.CellBackgrounds) {
    for (engine::ScreenImage& cell : column) engine::FreeImage(cell);
  }
  for (engine::ScreenImage& picture : g_pictures.Pictures) engine::FreeImage(picture);
  for (engine::FarPointer& entry : g_pictures.entries) {
    engine::farfree(entry);
    // The pointer is cleared so that the table does not keep the address of freed memory.
    entry = {};
  }
}

void PutPicture(int index, int x, int y) {
  engine::PutImage(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0,
                   g_pictures.Pictures[index]);
}

void PutCellBackground(int column, int row) {
  const CellPlace at = CellOnScreen(column, row);
  engine::PutImage(at.x, at.y, 0, g_pictures.CellBackgrounds[column][row]);
}

}  // namespace game
