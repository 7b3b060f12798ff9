// The printer port: the wire between the DOS layer and the host's printer.
#include "platform/devices/printer_port.h"

namespace pc {
namespace {

struct PrinterPortState {
  Printer* printer = nullptr;
};
PrinterPortState g_port;

}  // namespace

void ConnectPrinter(Printer* printer) { g_port.printer = printer; }

PrintOutcome PrintBytes(std::span<const std::uint8_t> bytes) {
  if (g_port.printer == nullptr) {
    return PrintOutcome{.written = 0, .ok = bytes.empty()};
  }
  return g_port.printer->Print(bytes);
}

bool FinishPrintJob() { return g_port.printer == nullptr || g_port.printer->Finish(); }

void EndPrintJob() { FinishPrintJob(); }

}  // namespace pc
