// The printer port LPT1. The DOS layer hands a job's bytes to the printer the
// host connected (platform/host/printer.h: a command or a file); with none
// connected nothing answers on the port and every write fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/devices.h"

namespace pc {

struct PrintOutcome {
  std::size_t written = 0;
  bool ok = true;
  bool busy = false;  // the destination took no more bytes for a while; try again
};

enum class JobEnd : std::uint8_t { Delivered, Busy, Failed };

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes, starting a job when none is in progress.
  virtual PrintOutcome Print(std::span<const std::uint8_t> bytes) = 0;
  // Ends the job in progress: Busy while its destination is still at work
  // after a short wait (ask again), Failed when it was not delivered.
  virtual JobEnd Finish() = 0;
  // Gives the job in progress up; a destination still at work is stopped.
  virtual void Abandon() = 0;
};

// The host's printer, or null.
void ConnectPrinter(Printer* printer);

PrintOutcome PrintBytes(std::span<const std::uint8_t> bytes);
// Ends the job in progress, telling whether it was delivered.
JobEnd FinishPrintJob();
void AbandonPrintJob();
// Ends the job in progress, stopping a destination that stays at work;
// nothing happens when nothing was printed.
void EndPrintJob();
// Kept for LastPrintJob() by the host's printer.
void NotePrintJob(PrintJobNotes notes);

}  // namespace pc
