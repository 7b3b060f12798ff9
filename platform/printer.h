// The printer device LPT1. A job starts with its first byte and goes to the
// destination: "|command args" pipes it to a command (run directly, without
// a shell; its output is discarded), anything else names a file the job is
// appended to. The default is "|lp" when lp is on the PATH, else the file
// LPT1.PRN in the current directory. The DOS layer ends the job when a
// program commits or closes an LPT1 handle and reports a job that failed
// then as a device write fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pc {

// Empty = the default. A job in progress is ended first.
void SetPrinterDestination(std::string dest);
// The destination the next job goes to.
std::string PrinterDestination();

// Ends the job in progress: a command's input is closed and the command
// waited for. Nothing happens when nothing was printed.
void EndPrintJob();

struct PrintOutcome {
  std::size_t written = 0;
  bool ok = true;
};
// Sends bytes, starting a job when none is in progress. A destination that
// cannot be opened, a command that cannot start or stopped reading, or a
// failed write fails the write and abandons the job; the next write starts
// a new one.
PrintOutcome PrintBytes(std::span<const std::uint8_t> bytes);
// EndPrintJob, telling whether the job was delivered: false when its command
// exited with a non-zero status or the destination failed on closing.
bool FinishPrintJob();

// Ends any job and forgets the destination.
void ResetPrinter();

}  // namespace pc
