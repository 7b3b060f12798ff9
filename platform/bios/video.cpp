// The BIOS video services (interrupt 10h): modes, cursor, teletype, and the
// text screen as the data area describes it.
#include <algorithm>

#include "platform/bios/bios.h"
#include "platform/machine/internal.h"

namespace pc {
namespace {

// Answers the program's video calls, chosen by AH, and keeps the screen's state in the BIOS data
// area instead of in variables of its own. SetVideoMode writes that state from the mode table, and
// TextScreen reads it back for BiosTeletype, which draws into text memory and stores the new
// cursor. A program can change the data area itself, so the state is read afresh on each call.
// There are eight cursor positions, one for each page, but teletype output uses only the first.
constexpr std::uint16_t kColourTextSeg = 0xB800;
constexpr std::uint16_t kMonoTextSeg = 0xB000;
constexpr std::uint8_t kBlankAttr = 0x07;
constexpr std::uint8_t kMonoMode = 0x07;
constexpr int kDefaultRows = 25;

struct ModeInfo {
  std::uint8_t mode;
  std::uint8_t columns;
  bool text;
  std::uint16_t page_size;
};

// A text page is its cells rounded up to a power of two: 80 x 25 x 2 = 4000 bytes take 0x1000, and
// 40 x 25 x 2 = 2000 take 0x0800.
constexpr ModeInfo kModes[] = {
    {0x00, 40, true, 0x0800},  {0x01, 40, true, 0x0800},  {0x02, 80, true, 0x1000},
    {0x03, 80, true, 0x1000},  {0x04, 40, false, 0x4000}, {0x05, 40, false, 0x4000},
    {0x06, 80, false, 0x4000}, {0x07, 80, true, 0x1000},  {0x0D, 40, false, 0x2000},
    {0x0E, 80, false, 0x4000}, {0x10, 80, false, 0x8000},
};

const ModeInfo* FindMode(std::uint8_t mode) {
  for (const ModeInfo& info : kModes) {
    if (info.mode == mode) {
      return &info;
    }
  }
  return nullptr;
}

// Each mode accepted here must have a row in kModes, because SetVideoMode uses FindMode's result
// without a null check. Modes 0 to 6 and 7 have theirs; EGA and VGA ask the table itself.
bool AdapterHasMode(Adapter adapter, std::uint8_t mode) {
  switch (adapter) {
    case Adapter::None:
      return false;
    case Adapter::Mda:
      return mode == kMonoMode;
    case Adapter::Cga:
      return mode <= 0x06;
    case Adapter::Ega:
    case Adapter::Vga:
      return FindMode(mode) != nullptr;
  }
  return false;
}

// At 80 x 25, bytes 160 to 3999 move to offset 0 and the last row, 3840 to 3999, is blanked. The
// ranges overlap, which a forward copy allows because the destination starts before the source.
void ScrollUp(std::uint16_t seg, std::uint8_t columns, std::uint8_t rows) {
  auto cells = Memory(FarPtr{seg, 0}, std::size_t{columns} * rows * 2);
  std::copy(cells.begin() + columns * 2, cells.end(), cells.begin());
  for (std::size_t i = cells.size() - columns * 2u; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = kBlankAttr;
  }
}

}  // namespace

TextScreenView TextScreen() {
  const std::uint8_t mode = Bda(kBdaVideoMode);
  const ModeInfo* info = FindMode(mode);
  TextScreenView view;
  view.mode = mode;
  // A mode byte that is not in the table counts as not text, so BiosTeletype then draws nothing.
  view.text = info != nullptr && info->text;
  view.segment = mode == kMonoMode ? kMonoTextSeg : kColourTextSeg;
  view.columns = Bda(kBdaColumns);
  // Only an EGA or VGA BIOS keeps the rows byte; the others have 25 rows.
  view.rows = EgaClass() ? Bda(kBdaRowsMinusOne) + 1 : kDefaultRows;
  return view;
}

bool SetVideoMode(std::uint8_t requested) {
  MachineState& m = Machine();
  // Bit 7 asks to keep the screen's contents and is not part of the mode number: 0x83 sets mode 3
  // without clearing.
  const auto mode = static_cast<std::uint8_t>(requested & 0x7F);
  // Refused before anything is written, so the old mode stays fully in force.
  if (!AdapterHasMode(m.config.adapter, mode)) {
    return false;
  }
  const ModeInfo& info = *FindMode(mode);
  const bool clear = (requested & 0x80) == 0;
  SetBda(kBdaVideoMode, mode);
  PokeW(kBiosDataSeg, kBdaColumns, info.columns);
  PokeW(kBiosDataSeg, kBdaPageSize, info.page_size);
  // Each page has a column byte and then a row byte; zero puts all eight cursors at the top left.
  for (std::uint16_t page = 0; page < 8; ++page) {
    PokeW(kBiosDataSeg, static_cast<std::uint16_t>(kBdaCursorPos + page * 2), 0);
  }
  const bool mono = mode == kMonoMode;
  // The low byte is the cursor's last scan line and the high byte its first, the same order as CL
  // and CH in function 01h.
  SetBda(kBdaCursorShape, mono ? 12 : 7);
  SetBda(kBdaCursorShape + 1, mono ? 11 : 6);
  SetBda(kBdaActivePage, 0);
  PokeW(kBiosDataSeg, kBdaCrtcBase, mono ? 0x3B4 : 0x3D4);
  if (EgaClass()) {
    SetBda(kBdaRowsMinusOne, 24);
    SetBda(kBdaCharHeight, m.config.adapter == Adapter::Vga ? 16 : 14);
  }
  // Happens even when the contents are kept, so a mask left by the program does not carry over
  // into the new mode.
  m.ega.ResetRegisters();
  if (clear) {
    if (info.text) {
      // 0x8000 bytes hold eight 80-column pages of 0x1000, so the hidden pages are blanked too.
      auto cells = Memory(FarPtr{mono ? kMonoTextSeg : kColourTextSeg, 0}, 0x8000);
      for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = kBlankAttr;
      }
    } else if (mode >= 0x0D) {
      // These modes keep their pixels in the four planes, not in the plain memory at B800h that
      // the branch below clears.
      for (auto& plane : m.ega.plane) {
        plane.fill(0);
      }
    } else {
      auto bytes = Memory(FarPtr{kColourTextSeg, 0}, 0x8000);
      std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    }
  }
  return true;
}

void BiosTeletype(std::string_view text) {
  const TextScreenView screen = TextScreen();
  if (!screen.text) {
    return;
  }
  const std::uint16_t seg = screen.segment;
  const auto columns = static_cast<std::uint8_t>(screen.columns);
  const auto rows = static_cast<std::uint8_t>(screen.rows);
  std::uint8_t col = Bda(kBdaCursorPos);
  std::uint8_t row = Bda(kBdaCursorPos + 1);
  // The text pages are plain memory, outside the EGA window.
  const std::span<std::uint8_t> cells = Memory(FarPtr{seg, 0}, std::size_t{columns} * rows * 2);
  for (const char c : text) {
    switch (c) {
      case '\r':
        col = 0;
        break;
      case '\n':
        // The column stays as it is; a new line from the left edge takes both '\r' and '\n'.
        ++row;
        break;
      case '\b':
        if (col > 0) {
          // Moves left without erasing, and never back to the row above.
          --col;
        }
        break;
      case '\a':
        break;
      default:
        // Two bytes a cell: row 2, column 5 of 80 is (160 + 5) * 2 = 330. Only the character is
        // stored, so the cell keeps its colours.
        if (const std::size_t at = (row * columns + col) * 2u; at < cells.size()) {
          cells[at] = static_cast<std::uint8_t>(c);
        } else {  // a cursor a program put past the screen
          Poke(seg, static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(c));
        }
        if (++col >= columns) {
          col = 0;
          ++row;
        }
    }
    // Checked after each character, so text of many lines scrolls once for each line that passes
    // the bottom. After the last cell of 25 rows, row becomes 25, the screen scrolls and row
    // returns to 24.
    if (row >= rows) {
      ScrollUp(seg, columns, rows);
      row = static_cast<std::uint8_t>(rows - 1);
    }
  }
  SetBda(kBdaCursorPos, col);
  SetBda(kBdaCursorPos + 1, row);
}

void VideoService(Regs& regs) {
  const Adapter adapter = Machine().config.adapter;
  if (adapter == Adapter::None) {
    return;
  }
  switch (regs.ah()) {
    case 0x00:
      SetVideoMode(regs.al());
      break;
    case 0x01:
      SetBda(kBdaCursorShape, regs.cl());
      SetBda(kBdaCursorShape + 1, regs.ch());
      break;
    case 0x02: {
      // The mask keeps the address inside the eight cursor entries; page 9 is taken as page 1.
      const auto at = static_cast<std::uint16_t>(kBdaCursorPos + (regs.bh() & 7) * 2);
      SetBda(at, regs.dl());
      SetBda(static_cast<std::uint16_t>(at + 1), regs.dh());
      break;
    }
    case 0x03: {
      const auto at = static_cast<std::uint16_t>(kBdaCursorPos + (regs.bh() & 7) * 2);
      regs.set_dl(Bda(at));
      regs.set_dh(Bda(static_cast<std::uint16_t>(at + 1)));
      regs.set_cl(Bda(kBdaCursorShape));
      regs.set_ch(Bda(kBdaCursorShape + 1));
      break;
    }
    case 0x0E: {
      const char c = static_cast<char>(regs.al());
      BiosTeletype(std::string_view(&c, 1));
      break;
    }
    case 0x0F:
      regs.set_al(Bda(kBdaVideoMode));
      regs.set_ah(Bda(kBdaColumns));
      regs.set_bh(Bda(kBdaActivePage));
      break;
    case 0x11:
      if (EgaClass() && regs.al() == 0x30 && regs.bh() == 0x03) {
        regs.es = kRomFont.seg;
        regs.bp = kRomFont.off;
        regs.cx = 8;
        regs.set_dl(Bda(kBdaRowsMinusOne));
      }
      break;
    case 0x12:
      if (EgaClass() && regs.bl() == 0x10) {
        regs.set_bh(0x00);  // colour monitor
        regs.set_bl(0x03);  // 256 KiB
        regs.set_ch(0x00);
        regs.set_cl(0x09);
      }
      break;
    case 0x1A:
      // AL returning as 0x1A tells the caller that the function exists; on other adapters AL is
      // left alone, which is how programs tell a VGA from an EGA.
      if (adapter == Adapter::Vga && regs.al() == 0x00) {
        regs.set_al(0x1A);
        regs.set_bl(0x08);  // VGA with colour display
        regs.set_bh(0x00);
      }
      break;
    default:
      break;
  }
}

}  // namespace pc
