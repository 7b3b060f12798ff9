/*
 * Draws text, boxes and shadows straight into the adapter's text memory, saves and restores
 * rectangles of it, and sets the cursor through the video BIOS. Cell reads and writes all pass
 * through ForEachCell, which takes its bounds from g_screen. InitTextScreen fills in the segment,
 * size and snow flag there, so it has to run before any drawing. Rows and columns count from 1.
 */
#include "textui/screen.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/vectors.h"

namespace textui {
namespace {

constexpr std::uint16_t kColourSegment = 0xB800;
constexpr std::uint16_t kMonoSegment = 0xB000;
constexpr std::size_t kColourTextBytes = 0x8000;
constexpr std::size_t kMonoTextBytes = 0x1000;
constexpr std::uint8_t kMonoMode = 7;
constexpr std::uint8_t kColourTextMode = 3;
constexpr std::uint8_t kDefaultRows = 25;
constexpr std::size_t kSaveHeader = 2;  // width and height bytes of a saved rectangle

ScreenState g_screen;

// The stand-in PC's colour adapter shows no snow, so the wait for the
// horizontal retrace before a cell access has nothing left to do; it keeps
// its place so that every access still goes through it.
void RetraceWait() {}

void BeforeAccess() {
  if (g_screen.SnowCheck) {
    RetraceWait();
  }
}

// The cells of the screen in video memory, two bytes each, never more than
// the adapter's text memory holds.
std::span<std::uint8_t> VideoCells() {
  const std::size_t limit =
      g_screen.VideoSegment == kMonoSegment ? kMonoTextBytes : kColourTextBytes;
  // 25 rows of 80 columns take 4000 bytes, which fits the 4096 of the mono adapter; 43 rows would
  // need 6880 and are cut to 4096 there.
  const std::size_t bytes = std::size_t{g_screen.ScreenRows} * g_screen.ScreenCols * 2;
  return pc::Memory({g_screen.VideoSegment, 0}, std::min(bytes, limit));
}

// Linear cell index of (row, col); columns past the row's end run on into
// the next row, as in the buffer itself.
long CellIndex(int row, int col) { return long{row - 1} * g_screen.ScreenCols + (col - 1); }

// Visits the cells of a rectangle row by row, skipping cells that lie
// outside the buffer.
template <typename Visit>
void ForEachCell(int row, int col, int height, int width, Visit visit) {
  if (height <= 0 || width <= 0) {
    return;
  }
  const std::span<std::uint8_t> cells = VideoCells();
  const long count = static_cast<long>(cells.size() / 2);
  for (int r = 0; r < height; ++r) {
    // On 80 columns, row 2 column 1 has index 80, the same cell as row 1 column 81. Callers that
    // must not spill into the next row have to clip the width themselves, as RestoreRect does.
    const long first = CellIndex(row + r, col);
    for (int c = 0; c < width; ++c) {
      const long index = first + c;
      // A skipped cell still advances c, so the visitor's index stays in step with its text: "AB"
      // written at row 1, column 0 loses the A and puts the B in column 1.
      if (index < 0 || index >= count) {
        continue;
      }
      BeforeAccess();
      visit(cells[static_cast<std::size_t>(index) * 2],
            cells[static_cast<std::size_t>(index) * 2 + 1], c);
    }
  }
}

// KeepAttr changes the character and leaves the cell's colours as they are, which lets text be
// written over a background already painted.
void StoreChar(std::uint8_t& cell, std::uint8_t& cellAttr, std::uint8_t attr, std::uint8_t ch) {
  cell = ch;
  if (attr != KeepAttr) {
    cellAttr = attr;
  }
}

struct Cell {
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
};

// A cell outside the buffer reads as zero bytes.
Cell ReadCell(int row, int col) {
  // The zeros stay when ForEachCell skips the position, since the visitor is then not called.
  Cell cell;
  ForEachCell(row, col, 1, 1, [&](std::uint8_t& c, std::uint8_t& a, int) { cell = {c, a}; });
  return cell;
}

int TextWidth(std::string_view text) { return static_cast<int>(text.size()); }

std::uint8_t VideoMode() {
  pc::Regs regs;
  regs.set_ah(0x0F);
  pc::Interrupt(pc::kVideoVector, regs);
  return regs.al();
}

bool McgaAnswers() {
  pc::Regs regs;
  regs.ax = 0x1A00;
  pc::Interrupt(pc::kVideoVector, regs);
  // AL comes back as 1Ah only if the BIOS knows this call, so BL means nothing without that test;
  // 0Bh and 0Ch are the MCGA display codes.
  return regs.al() == 0x1A && (regs.bl() == 0x0B || regs.bl() == 0x0C);
}

bool EgaAnswers() {
  pc::Regs regs;
  regs.set_ah(0x12);
  // BL = 10h asks for the EGA information. BH is preset to FFh because a BIOS without the call
  // leaves it alone, while one that has it returns 0 or 1 there.
  regs.bx = 0xFF10;
  pc::Interrupt(pc::kVideoVector, regs);
  return regs.bh() != 0xFF;
}

}  // namespace

ScreenState& Screen() { return g_screen; }
void ResetScreen() { g_screen = {}; }

void InitTextScreen() {
  const std::uint8_t mode = VideoMode();
  // Modes 2, 3 and 7 are 80-column text and stay; any other mode is switched to 3 before the size
  // is read, so that the BIOS data describes the mode now in use.
  if (mode != 2 && mode != kColourTextMode && mode != kMonoMode) {
    pc::Regs regs;
    regs.ax = kColourTextMode;
    pc::Interrupt(pc::kVideoVector, regs);
  }
  g_screen.ScreenCols = pc::Peek(pc::kBiosDataSeg, pc::kBdaColumns);
  g_screen.ScreenRows =
      static_cast<std::uint8_t>(pc::Peek(pc::kBiosDataSeg, pc::kBdaRowsMinusOne) + 1);
  if (g_screen.ScreenRows == 1) {
    g_screen.ScreenRows = kDefaultRows;  // the CGA and MDA BIOS leave the rows byte 0
  }
  g_screen.SnowCheck = false;
  if (pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode) == kMonoMode) {
    g_screen.VideoSegment = kMonoSegment;
    return;
  }
  g_screen.VideoSegment = kColourSegment;
  // Snow is assumed on a colour adapter until one of the two calls is answered. The mono branch
  // has already returned with the check off.
  g_screen.SnowCheck = true;
  if (McgaAnswers()) {
    g_screen.SnowCheck = false;
  }
  if (EgaAnswers()) {
    g_screen.SnowCheck = false;
  }
}

void WriteStr(int row, int col, std::string_view text) { WriteStrAttr(row, col, KeepAttr, text); }

void WriteStrAttr(int row, int col, std::uint8_t attr, std::string_view text) {
  ForEachCell(row, col, 1, TextWidth(text), [&](std::uint8_t& ch, std::uint8_t& a, int i) {
    StoreChar(ch, a, attr, static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]));
  });
}

void WriteStrCentred(int row, int col1, int col2, std::uint8_t attr, std::string_view text) {
  const int span = col1 + col2 - 1 - TextWidth(text);
  // Plain division rounds towards zero, hence the extra 1 for negative spans. Between columns 1
  // and 80 a text of 11 has span 69 and starts at 35; between 1 and 3 a text of 6 has span -3 and
  // starts at -1.
  const int start = (span >= 0 ? span / 2 : (span - 1) / 2) + 1;  // rounded down
  WriteStrAttr(row, start, attr, text);
}

void PutCharAttr(int row, int col, std::uint8_t attr, std::uint8_t ch) {
  FillCells(row, col, 1, 1, attr, ch);
}

void FillCells(int row, int col, int height, int width, std::uint8_t attr, std::uint8_t ch) {
  ForEachCell(row, col, height, width,
              [&](std::uint8_t& c, std::uint8_t& a, int) { StoreChar(c, a, attr, ch); });
}

void PaintRect(int row, int col, int height, int width, std::uint8_t attr) {
  if (attr == KeepAttr) {
    return;
  }
  ForEachCell(row, col, height, width, [&](std::uint8_t&, std::uint8_t& a, int) { a = attr; });
}

// Applying the same mask a second time brings the old attributes back.
void XorRect(int row, int col, int height, int width, std::uint8_t mask) {
  ForEachCell(row, col, height, width, [&](std::uint8_t&, std::uint8_t& a, int) {
    a = static_cast<std::uint8_t>(a ^ mask);
  });
}

void BlendFillRect(int row, int col, int height, int width, std::uint8_t andMask,
                   std::uint8_t orAttr, std::uint8_t ch) {
  ForEachCell(row, col, height, width, [&](std::uint8_t& c, std::uint8_t& a, int) {
    c = ch;
    // With andMask F0h and orAttr 07h, attribute 1Eh becomes 17h: the background stays and the
    // foreground is replaced.
    a = static_cast<std::uint8_t>((a & andMask) | orAttr);
  });
}

void BlendPaintRect(int row, int col, int height, int width, std::uint8_t andMask,
                    std::uint8_t orAttr) {
  if (orAttr == KeepAttr) {
    return;
  }
  ForEachCell(row, col, height, width, [&](std::uint8_t&, std::uint8_t& a, int) {
    a = static_cast<std::uint8_t>((a & andMask) | orAttr);
  });
}

// frameSet is read in rows of three: 0 to 2 for the top edge, 3 to 5 for left side, fill and right
// side, 6 to 8 for the bottom. With KeepAttr as fillAttr the inside is not touched at all,
// characters included. At height 1 the bottom edge overwrites the top one.
void DrawBox(int row, int col, int height, int width, std::uint8_t fillAttr, std::uint8_t frameAttr,
             const FrameSet& frameSet) {
  if (height <= 0 || width <= 0) {
    return;
  }
  const int innerWidth = width - 2;
  const int right = col + width - 1;
  const auto edgeRow = [&](int r, std::size_t first) {
    PutCharAttr(r, col, frameAttr, frameSet[first]);
    FillCells(r, col + 1, 1, innerWidth, frameAttr, frameSet[first + 1]);
    PutCharAttr(r, right, frameAttr, frameSet[first + 2]);
  };
  edgeRow(row, 0);
  for (int r = row + 1; r < row + height - 1; ++r) {
    PutCharAttr(r, col, frameAttr, frameSet[3]);
    if (fillAttr != KeepAttr) {
      FillCells(r, col + 1, 1, innerWidth, fillAttr, frameSet[4]);
    }
    PutCharAttr(r, right, frameAttr, frameSet[5]);
  }
  edgeRow(row + height - 1, 6);
}

// The shadow changes only attributes, so the text under it stays readable. A box at row 5, column
// 10, 3 high and 20 wide with shadowWidth 2 darkens columns 30 to 31 in rows 6 to 8, and columns
// 12 to 31 in row 8.
void DrawShadowedFrame(int row, int col, int height, int width, std::uint8_t fillAttr,
                       std::uint8_t frameAttr, const FrameSet& frameSet, int shadowWidth) {
  DrawBox(row, col, height, width, fillAttr, frameAttr, frameSet);
  PaintRect(row + 1, col + width, height, shadowWidth, ShadowAttr);
  PaintRect(row + height, col + shadowWidth, 1, width, ShadowAttr);
}

std::uint16_t SaveRectSize(int height, int width) {
  // One extra cell pays for the two header bytes: 25 by 80 gives 4002. The result fits 16 bits up
  // to 32766 cells.
  return static_cast<std::uint16_t>((height * width + 1) * 2);
}

// Cells outside the screen are stored as zeros instead of being left out, so the position of a
// cell in the buffer depends only on the width in the header.
void SaveRect(int row, int col, int height, int width, std::span<std::uint8_t> buffer) {
  if (buffer.size() < kSaveHeader) {
    return;
  }
  const bool empty = height <= 0 || width <= 0;
  buffer[0] = empty ? 0 : static_cast<std::uint8_t>(std::min(width, 255));
  buffer[1] = empty ? 0 : static_cast<std::uint8_t>(std::min(height, 255));
  const std::span<std::uint8_t> cells = buffer.subspan(kSaveHeader);
  std::size_t at = 0;
  for (int r = 0; r < buffer[1]; ++r) {
    for (int c = 0; c < buffer[0]; ++c, at += 2) {
      // A short buffer ends the copy, but the header keeps the full size; RestoreRect therefore
      // checks the buffer's end for each cell too.
      if (at + 1 >= cells.size()) {
        return;
      }
      const Cell cell = ReadCell(row + r, col + c);
      cells[at] = cell.ch;
      cells[at + 1] = cell.attr;
    }
  }
}

void RestoreRect(int row, int col, std::span<const std::uint8_t> buffer) {
  if (buffer.size() < kSaveHeader) {
    return;
  }
  const int width = buffer[0];
  const int height = buffer[1];
  const std::span<const std::uint8_t> cells = buffer.subspan(kSaveHeader);
  // The rectangle is clipped to the screen here because ForEachCell alone would wrap columns into
  // neighbouring rows. An empty save has height 0, so lastRow falls below firstRow and nothing is
  // drawn.
  const int firstRow = std::max(row, 1);
  const int lastRow = std::min(row + height - 1, int{g_screen.ScreenRows});
  const int firstCol = std::max(col, 1);
  const int lastCol = std::min(col + width - 1, int{g_screen.ScreenCols});
  for (int r = firstRow; r <= lastRow; ++r) {
    const std::size_t rowStart = std::size_t(r - row) * width;
    ForEachCell(r, firstCol, 1, lastCol - firstCol + 1,
                [&](std::uint8_t& ch, std::uint8_t& a, int c) {
                  // Offsets count from the unclipped corner: restored at column -1, a row starts
                  // at column 1 with its third saved cell.
                  const std::size_t at = (rowStart + std::size_t(firstCol - col + c)) * 2;
                  if (at + 1 < cells.size()) {
                    ch = cells[at];
                    a = cells[at + 1];
                  }
                });
  }
}

std::uint8_t GetCellAttr(int row, int col) { return ReadCell(row, col).attr; }

std::uint8_t GetCellChar(int row, int col) { return ReadCell(row, col).ch; }

// Unlike PaintRect, this stores KeepAttr like any other value.
void SetCellAttr(int row, int col, std::uint8_t attr) {
  ForEachCell(row, col, 1, 1, [&](std::uint8_t&, std::uint8_t& a, int) { a = attr; });
}

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  pc::Regs regs;
  regs.set_ah(0x01);
  regs.set_ch(startLine);
  regs.set_cl(endLine);
  pc::Interrupt(pc::kVideoVector, regs);
}

std::uint16_t GetCursorShape() {
  pc::Regs regs;
  regs.set_ah(0x03);
  regs.set_bh(0);
  pc::Interrupt(pc::kVideoVector, regs);
  // CH holds the start line and CL the end line, so a caller has to split the word before passing
  // it to SetCursorShape.
  return regs.cx;
}

void GotoRowCol(int row, int col) {
  pc::Regs regs;
  regs.set_ah(0x02);
  regs.set_bh(0);
  // The BIOS counts rows and columns from 0.
  regs.set_dh(static_cast<std::uint8_t>(row - 1));
  regs.set_dl(static_cast<std::uint8_t>(col - 1));
  pc::Interrupt(pc::kVideoVector, regs);
}

void ParkCursor() { GotoRowCol(1, g_screen.ScreenCols); }

void SetEditCursor(bool insertMode) {
  SetCursorShape(static_cast<std::uint8_t>(insertMode ? 3 : 5), 7);
}

}  // namespace textui
