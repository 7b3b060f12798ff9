// The printer port: the wire between the DOS layer and the host's printer.
#include "platform/devices/printer_port.h"

#include <utility>

namespace pc {
namespace {

struct PrinterPortState {
  Printer* printer = nullptr;
  PrintJobNotes notes;
};
PrinterPortState g_port;

// How long a job's end waits for a destination still at work before it is
// stopped, when there is nobody to ask.
constexpr int kEndTries = 20;

}  // namespace

void ConnectPrinter(Printer* printer) { g_port.printer = printer; }

PrintOutcome PrintBytes(std::span<const std::uint8_t> bytes) {
  if (g_port.printer == nullptr) {
    return PrintOutcome{.written = 0, .ok = bytes.empty()};
  }
  return g_port.printer->Print(bytes);
}

JobEnd FinishPrintJob() {
  return g_port.printer == nullptr ? JobEnd::Delivered : g_port.printer->Finish();
}

void AbandonPrintJob() {
  if (g_port.printer != nullptr) g_port.printer->Abandon();
}

void EndPrintJob() {
  for (int i = 0; i < kEndTries; ++i) {
    if (FinishPrintJob() != JobEnd::Busy) return;
  }
  AbandonPrintJob();
}

void NotePrintJob(PrintJobNotes notes) { g_port.notes = std::move(notes); }

PrintJobNotes LastPrintJob() { return g_port.notes; }

}  // namespace pc
