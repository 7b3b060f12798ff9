// The text screen layer: detection of the text screen and every drawing
// operation on it, straight into the text buffer of the video memory.
//
// Rows and columns are 1-based; a rectangle is (row, col, height, width) of
// its top-left cell and its size. A height or width of 0 or less draws
// nothing. Nothing is clipped except by RestoreRect, but no cell outside the
// screen's buffer is ever read or written.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace textui {

// As an attribute argument: write the characters only, keep the attributes.
inline constexpr std::uint8_t KeepAttr = 0x55;

// Frame characters: top-left, top, top-right, left, fill, right,
// bottom-left, bottom, bottom-right.
using FrameSet = std::array<std::uint8_t, 9>;
inline constexpr FrameSet FrameSingle{0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9};
inline constexpr FrameSet FrameListArea{0xC6, 0xCD, 0xB5, 0xB3, 0x20, 0xB3, 0xC3, 0xC4, 0xB4};
inline constexpr FrameSet FrameBlocks{0xDB, 0xDB, 0xDB, 0xDB, 0x20, 0xDB, 0xDB, 0xDB, 0xDB};

inline constexpr std::uint8_t ShadowAttr = 0x08;

// Block characters of code page 437.
inline constexpr std::uint8_t FullBlock = 0xDB;
inline constexpr std::uint8_t LowerHalfBlock = 0xDC;
inline constexpr std::uint8_t LeftHalfBlock = 0xDD;
inline constexpr std::uint8_t RightHalfBlock = 0xDE;
inline constexpr std::uint8_t UpperHalfBlock = 0xDF;

struct ScreenState {
  std::uint16_t VideoSegment = 0xB800;
  std::uint8_t ScreenRows = 25;
  std::uint8_t ScreenCols = 80;
  bool SnowCheck = false;
};

// The one screen state.
ScreenState& Screen();
void ResetScreen();

void InitTextScreen();

void WriteStr(int row, int col, std::string_view text);
void WriteStrAttr(int row, int col, std::uint8_t attr, std::string_view text);
void WriteStrCentred(int row, int col1, int col2, std::uint8_t attr, std::string_view text);
void PutCharAttr(int row, int col, std::uint8_t attr, std::uint8_t ch);

void FillCells(int row, int col, int height, int width, std::uint8_t attr, std::uint8_t ch);
void PaintRect(int row, int col, int height, int width, std::uint8_t attr);
void XorRect(int row, int col, int height, int width, std::uint8_t mask);
void BlendFillRect(int row, int col, int height, int width, std::uint8_t andMask,
                   std::uint8_t orAttr, std::uint8_t ch);
void BlendPaintRect(int row, int col, int height, int width, std::uint8_t andMask,
                    std::uint8_t orAttr);

void DrawBox(int row, int col, int height, int width, std::uint8_t fillAttr, std::uint8_t frameAttr,
             const FrameSet& frameSet);
void DrawShadowedFrame(int row, int col, int height, int width, std::uint8_t fillAttr,
                       std::uint8_t frameAttr, const FrameSet& frameSet, int shadowWidth);

// Saved rectangle: width byte, height byte, then the cells row by row.
std::uint16_t SaveRectSize(int height, int width);
void SaveRect(int row, int col, int height, int width, std::span<std::uint8_t> buffer);
void RestoreRect(int row, int col, std::span<const std::uint8_t> buffer);

std::uint8_t GetCellAttr(int row, int col);
std::uint8_t GetCellChar(int row, int col);
void SetCellAttr(int row, int col, std::uint8_t attr);

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
std::uint16_t GetCursorShape();
void GotoRowCol(int row, int col);
void ParkCursor();
void SetEditCursor(bool insertMode);

}  // namespace textui
