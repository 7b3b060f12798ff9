#include "platform/headless/text_screen.h"

#include "platform/host/cp437.h"
#include "platform/machine.h"

namespace pc::headless {
namespace {

constexpr std::uint8_t kMonoMode = 0x07;
constexpr std::uint8_t kLastColourTextMode = 0x03;
constexpr std::uint16_t kColourTextSeg = 0xB800;
constexpr std::uint16_t kMonoTextSeg = 0xB000;
constexpr int kDefaultRows = 25;

}  // namespace

std::optional<std::vector<std::string>> TextScreenRows() {
  const std::uint8_t mode = Peek(kBiosDataSeg, kBdaVideoMode);
  if (mode > kLastColourTextMode && mode != kMonoMode) return std::nullopt;
  const int columns = PeekW(kBiosDataSeg, kBdaColumns);
  // A CGA or MDA BIOS leaves the rows byte at 0.
  const int rows_byte = Peek(kBiosDataSeg, kBdaRowsMinusOne);
  const int rows = rows_byte == 0 ? kDefaultRows : rows_byte + 1;
  const std::uint16_t seg = mode == kMonoMode ? kMonoTextSeg : kColourTextSeg;
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string bytes;
    for (int col = 0; col < columns; ++col) {
      bytes.push_back(
          static_cast<char>(Peek(seg, static_cast<std::uint16_t>((row * columns + col) * 2))));
    }
    lines.push_back(Cp437ToUtf8(bytes));
  }
  return lines;
}

bool TextScreenShows(std::string_view text) {
  const auto rows = TextScreenRows();
  if (!rows) return false;
  for (const std::string& row : *rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pc::headless
