/*
 * Keeps one pending I/O error code and turns it into message text. NoteIoResult stores failures,
 * TakeIoResult reads and clears the code, and ErrorText takes it, looks the message up with
 * ErrorMessage and leaves the text in the message boxes' error placeholder. Taking uses the code
 * up, so a second ErrorText with no failure in between yields an empty text.
 */
#include "textui/errortext.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/dos.h"
#include "textui/msgbox.h"

namespace textui {
namespace {

struct ErrorEntry {
  std::uint16_t code;
  std::string_view message;
};

// The size is deduced from the entries, and the lookup walks them from the front, so gaps such as
// 6 to 12 do no harm; if a code were listed twice, the first would win.
constexpr std::array kErrorTable{
    ErrorEntry{1, "Invalid function number."},
    ErrorEntry{2, "File not found."},
    ErrorEntry{3, "Path not found."},
    ErrorEntry{4, "Too many open files."},
    ErrorEntry{5, "File access denied."},
    ErrorEntry{6, "Invalid file handle."},
    ErrorEntry{12, "Invalid file access code."},
    ErrorEntry{15, "Invalid drive number."},
    ErrorEntry{16, "Cannot remove current directory."},
    ErrorEntry{17, "Cannot rename across drives."},
    ErrorEntry{100, "Disk read error."},
    ErrorEntry{101, "Disk full."},
    ErrorEntry{102, "File not assigned."},
    ErrorEntry{103, "File not open."},
    ErrorEntry{104, "File not open for input."},
    ErrorEntry{105, "File not open for output."},
    ErrorEntry{106, "Invalid numeric format."},
    ErrorEntry{150, "Disk is write-protected."},
    ErrorEntry{151, "Unknown unit."},
    ErrorEntry{152, "Drive not ready."},
    ErrorEntry{153, "Unknown command."},
    ErrorEntry{154, "CRC error in data."},
    ErrorEntry{155, "Bad drive request."},
    ErrorEntry{156, "Disk seek error."},
    ErrorEntry{157, "Unknown media type."},
    ErrorEntry{158, "Sector not found."},
    ErrorEntry{159, "Printer out of paper."},
    ErrorEntry{160, "Device write fault."},
    ErrorEntry{161, "Device read fault."},
    ErrorEntry{162, "Hardware failure."},
    ErrorEntry{200, "Division by zero."},
    ErrorEntry{201, "Range check error."},
    ErrorEntry{202, "Stack overflow error."},
    ErrorEntry{203, "Heap overflow error."},
    ErrorEntry{204, "Invalid pointer operation."},
    ErrorEntry{205, "Floating point overflow."},
    ErrorEntry{206, "Floating point underflow."},
    ErrorEntry{207, "Invalid floating point operation."},
    ErrorEntry{208, "Overlay manager not installed."},
    ErrorEntry{209, "Overlay file read error."},
};

constexpr std::string_view kUnknownError = "Unknown Error.";

ErrorTextState g_error_texts;

}  // namespace

ErrorTextState& ErrorTexts() { return g_error_texts; }
void ResetErrorTexts() { g_error_texts = {}; }

void NoteIoResult(std::uint16_t code) {
  // A success must not wipe an earlier failure: after 2 and then 0, the pending code is still 2.
  if (code != 0) {
    g_error_texts.IoResult = code;
  }
}

std::uint16_t TakeIoResult() { return std::exchange(g_error_texts.IoResult, std::uint16_t{0}); }

std::string_view ErrorMessage(std::uint16_t code) {
  const auto found = std::find_if(kErrorTable.begin(), kErrorTable.end(),
                                  [code](const ErrorEntry& e) { return e.code == code; });
  // Code 7, for example, has no entry: the search stops at end() and the fallback is returned.
  return found == kErrorTable.end() ? kUnknownError : found->message;
}

ShortStr ErrorText() {
  // This clears the pending code, so everything below works from the local copy.
  const std::uint16_t code = TakeIoResult();
  if (code == 0) {
    SetPlaceholderError("");
  } else {
    pc::dos::DiskReset();
    SetPlaceholderError(ErrorMessage(code));
  }
  return MessageBoxes().PlaceholderError;
}

}  // namespace textui
