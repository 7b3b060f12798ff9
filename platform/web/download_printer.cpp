/*
 * Gathers a print job's bytes in memory and, once the job finishes, turns them into UTF-8 text and
 * hands that to the page as one download. Print just appends, so the user gets nothing before
 * Finish; Abandon drops what was gathered instead.
 */
#include "platform/web/download_printer.h"

#include "platform/machine/cp437.h"
#include "platform/web/page.h"

namespace pc::web {

std::string PrintoutText(std::span<const std::uint8_t> job) {
  std::string text;
  for (const std::uint8_t byte : job) {
    if (byte == '\r' || byte == '\n' || byte == '\t' || byte == '\f') {
      text += static_cast<char>(byte);
    } else if (byte >= 0x20) {
      // The converter takes a view of characters, so the single byte is passed as a view of length
      // one.
      const char ch = static_cast<char>(byte);
      text += Cp437ToUtf8(std::string_view(&ch, 1));
    }
  }
  return text;
}

PrintOutcome DownloadPrinter::Print(std::span<const std::uint8_t> bytes) {
  job_.append(bytes.begin(), bytes.end());
  return PrintOutcome{.written = bytes.size(), .ok = true, .busy = false};
}

JobEnd DownloadPrinter::Finish() {
  // An empty job makes no download but still counts as delivered.
  if (!job_.empty()) {
    const std::string text =
        PrintoutText(std::span(reinterpret_cast<const std::uint8_t*>(job_.data()), job_.size()));
    PageDownload(kPrintoutName,
                 std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    job_.clear();
  }
  return JobEnd::Delivered;
}

void DownloadPrinter::Abandon() { job_.clear(); }

}  // namespace pc::web
