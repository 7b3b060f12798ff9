/*
 * Strips the markup from document lines and writes them to an open DOS handle, with failures
 * passed back as run-time I/O results.
 */
#include "calc/reportfile.h"

#include <span>

#include "calc/document.h"
#include "platform/dos.h"
#include "textui/strings.h"

namespace calc {

std::string ReportFileLine(std::string_view line) {
  std::string text{textui::RemoveChar(textui::RemoveChar(line, kHighlight), kEmphasis).view()};
  // The centring mark counts only as the first byte left once the other markup is gone. A text of
  // 65 characters or more loses the mark but is not padded.
  if (!text.empty() && text.front() == kCentre) {
    text.erase(0, 1);
    if (static_cast<int>(text.size()) < kReportWidth) {
      text = textui::CentreStr(text, ' ', kReportWidth).str();
    }
  }
  return text + "\r\n";
}

std::uint16_t WriteReportLine(std::uint16_t handle, std::string_view line) {
  const std::string bytes = ReportFileLine(line);
  const pc::dos::Result r = pc::dos::Write(
      handle, std::span{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!r.ok()) return pc::dos::IoResultOf(r.error, pc::dos::Operation::Write);
  // DOS can report success and still take fewer bytes than asked, which is how a full disk shows
  // itself.
  return r.value == bytes.size() ? 0 : pc::dos::kIoDiskFull;
}

std::uint16_t WriteReportLines(std::uint16_t handle, textui::StringList document) {
  for (const std::string_view line : textui::ListItemViews(document)) {
    if (const std::uint16_t result = WriteReportLine(handle, line)) return result;
  }
  return 0;
}

}  // namespace calc
