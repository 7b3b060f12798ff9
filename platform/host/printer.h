// The host's printer on LPT1. A job starts with its first byte and goes to
// the destination: "|command args" pipes it to a command (run directly,
// without a shell; its output is discarded, the first line it writes to its
// standard error is kept in LastPrintJob()), anything else names a file the
// job is appended to. The default is "|lp" when lp is on the PATH, else the
// file LPT1.PRN in the current directory, whose full path LastPrintJob()
// then tells. The DOS layer ends the job when a program commits or closes an
// LPT1 handle and reports a job that failed then as a device write fault.
//
// A destination that cannot be opened, a command that cannot start or stopped
// reading, or a failed write fails the write and abandons the job; the next
// write starts a new one. A job is not delivered when its command exited with
// a non-zero status or the destination failed on closing. A command that
// takes no input, or does not end, for a tenth of a second makes the printer
// busy (DOS: not ready), so that the program stays in control; a job given
// up then has its command ended (SIGTERM, then SIGKILL half a second later).
#pragma once

#include <string>
#include <string_view>

#include "platform/devices/printer_port.h"

namespace pc {

// The file LPT1 goes to when nothing else is named.
inline constexpr std::string_view kDefaultPrinterFile = "LPT1.PRN";

// Connects the host's printer to LPT1 with this destination; empty = the
// default. A job in progress is ended first.
void SetPrinterDestination(std::string dest);
// The destination the next job goes to.
std::string PrinterDestination();

// Ends any job, forgets the destination and leaves the printer connected.
void ResetPrinter();

}  // namespace pc
