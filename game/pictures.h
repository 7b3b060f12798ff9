// The picture table, cut from the entries of the picture library, and the
// saved screen under every board cell.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/farmem.h"
#include "engine/video.h"
#include "game/board.h"

namespace game {

inline constexpr int kPictureCount = 76;
inline constexpr int kFirstCardPicture = 1;
inline constexpr int kSoundOnPicture = 55;
inline constexpr int kSoundOffPicture = 56;
inline constexpr int kGameNamePicture = 57;
// The 7-byte header of a library picture: height, width, alignment, bytes per row.
inline constexpr std::uint32_t kPictureHeaderBytes = 7;

struct PicturesState {
  std::array<engine::ScreenImage, kPictureCount> Pictures;
  // The loaded library entry of each range, by its first picture.
  std::array<engine::FarPointer, kPictureCount> entries{};
  std::array<std::array<engine::ScreenImage, kFineRows>, kColumns> CellBackgrounds;
};

PicturesState& PictureSet();
void ResetPictures();

// Loads a library entry for the range starting at `first`; false when the
// library or the entry cannot be had.
bool LoadEntry(int first, std::string_view entry_name);
// Cuts the entry loaded for `first` into `count` pictures of `size` bytes
// each after the shared header; `size` 0 takes the whole entry as one
// picture. False when the entry is too short for them.
bool SplitPicture(int first, int count, std::uint32_t size);

void CaptureCellBackgrounds();
void FreePictures();

void PutPicture(int index, int x, int y);
void PutCellBackground(int column, int row);

// Where cell (column, fine row) lies: one card picture wide, a quarter high.
struct CellPlace {
  std::uint16_t x;
  std::uint16_t y;
};
CellPlace CellOnScreen(int column, int row);

}  // namespace game
