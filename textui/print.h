// Printing: string lists sent to the printer channel on LPT1 as plain text
// lines with a left margin, centred lines, a title on every page and a form
// feed every 59 lines, behind a progress box with Pause, Continue and
// Cancel. Every write is checked; a printer error lets the user retry or
// give up. One PrintText call is one job for the host's spooler.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "textui/input.h"
#include "textui/msgbox.h"
#include "textui/stringlist.h"
#include "textui/strings.h"

namespace textui {

inline constexpr int PrintMargin = 8;  // blanks before every line
inline constexpr int kPrintPageWidth = 80;
inline constexpr int kPrintPageLines = 59;
inline constexpr int kPrintTitleWidth = 60;
inline constexpr char kFormFeed = '\f';

struct PrintState {
  bool open = false;  // the channel, opened at start-up
  std::uint16_t handle = 0;
  // The job of the PrintText call in progress.
  ShortStr title;
  bool withHeader = false;
  std::uint16_t linesPrinted = 0;  // also the progress count
  std::uint16_t totalLines = 0;
  std::uint16_t linesOnPage = 0;
  std::vector<std::uint8_t> job;    // the bytes sent, for a resend the spooler asks for
  BoxSave progressSave;             // the screen under the progress box
  bool cancelledWhileBusy = false;  // Cancel while the printer was not ready
  int busyWaitsLeft = -1;           // waits for a busy printer; -1 = while the user lets it
  pc::FarPtr busyHandler;           // the critical-error handler while printing
};

// The one printer state.
PrintState& Printer();
void ResetPrinter();

// Opens LPT1 for writing in raw mode; returns the I/O result (0 = open).
std::uint16_t OpenPrinter();
// Writes text to the channel. On an error the printer error box asks; the
// write is retried while the user answers Continue. Returns the Cancel key
// when the user cancelled, else the answer of the last box (0 for none).
KeyCode PrintRaw(std::string_view text);
// One line: the margin, the line without markup (centred in the page width
// when it starts with 03h), CR LF unless the line is a lone form feed.
// Returns the Cancel key when the user cancelled.
KeyCode PrintLine(std::string_view line);
// Prints a whole list as one job, with the title on every page when
// withHeader, behind the progress box. "Get printer ready." comes first.
void PrintText(StringList list, std::string_view title, bool withHeader);
// Counts a printed line, moves the progress bar and reacts to Pause,
// Continue and Cancel by key or click; true when the job is cancelled.
bool PrintPoll();

}  // namespace textui
