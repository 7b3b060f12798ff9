// The printer on LPT1 in the browser: each job becomes a text file the user
// downloads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/devices/printer_port.h"

namespace pc::web {

inline constexpr std::string_view kPrintoutName = "printout.txt";

// A job's bytes (code page 437, CR LF lines, form feeds) as UTF-8 text; the
// printer's other control codes are left out.
std::string PrintoutText(std::span<const std::uint8_t> job);

class DownloadPrinter final : public Printer {
 public:
  PrintOutcome Print(std::span<const std::uint8_t> bytes) override;
  JobEnd Finish() override;
  void Abandon() override;

 private:
  std::string job_;
};

}  // namespace pc::web
