// The printer port LPT1. The DOS layer hands a job's bytes to the printer the
// host connected (platform/host/printer.h: a command or a file); with none
// connected nothing answers on the port and every write fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

struct PrintOutcome {
  std::size_t written = 0;
  bool ok = true;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes, starting a job when none is in progress.
  virtual PrintOutcome Print(std::span<const std::uint8_t> bytes) = 0;
  // Ends the job in progress; false when it was not delivered.
  virtual bool Finish() = 0;
};

// The host's printer, or null.
void ConnectPrinter(Printer* printer);

PrintOutcome PrintBytes(std::span<const std::uint8_t> bytes);
// Ends the job in progress, telling whether it was delivered.
bool FinishPrintJob();
// Ends the job in progress; nothing happens when nothing was printed.
void EndPrintJob();

}  // namespace pc
