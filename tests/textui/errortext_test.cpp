/*
 * Checks how a noted I/O result turns into a message. NoteIoResult leaves a code pending, and
 * ErrorText takes it, returns its text and puts the same text into the message boxes' placeholder.
 * Taking a result clears it, so each failure is reported once. A code without a message of its own
 * gives "Unknown Error."
 */
#include "textui/errortext.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "textui/modules.h"
#include "textui/msgbox.h"

namespace {

using namespace textui;

// The pending result and the placeholder are reached through module-wide accessors, not through an
// object of the test, so each test starts from reset modules.
class ErrorTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Reset();
    ResetModules();
  }
};

TEST_F(ErrorTextTest, EveryCodeOfTheTableHasItsMessage) {
  // The codes come in runs with gaps between them. The unknown ones at the end sit right beside
  // those runs, such as 7 after 6 or 99 before 100, and FFFFh is the largest code that fits the
  // type.
  const struct {
    std::uint16_t code;
    const char* message;
  } table[] = {
      {1, "Invalid function number."},
      {2, "File not found."},
      {3, "Path not found."},
      {4, "Too many open files."},
      {5, "File access denied."},
      {6, "Invalid file handle."},
      {12, "Invalid file access code."},
      {15, "Invalid drive number."},
      {16, "Cannot remove current directory."},
      {17, "Cannot rename across drives."},
      {100, "Disk read error."},
      {101, "Disk full."},
      {102, "File not assigned."},
      {103, "File not open."},
      {104, "File not open for input."},
      {105, "File not open for output."},
      {106, "Invalid numeric format."},
      {150, "Disk is write-protected."},
      {151, "Unknown unit."},
      {152, "Drive not ready."},
      {153, "Unknown command."},
      {154, "CRC error in data."},
      {155, "Bad drive request."},
      {156, "Disk seek error."},
      {157, "Unknown media type."},
      {158, "Sector not found."},
      {159, "Printer out of paper."},
      {160, "Device write fault."},
      {161, "Device read fault."},
      {162, "Hardware failure."},
      {200, "Division by zero."},
      {201, "Range check error."},
      {202, "Stack overflow error."},
      {203, "Heap overflow error."},
      {204, "Invalid pointer operation."},
      {205, "Floating point overflow."},
      {206, "Floating point underflow."},
      {207, "Invalid floating point operation."},
      {208, "Overlay manager not installed."},
      {209, "Overlay file read error."},
      // Codes outside the table.
      {7, "Unknown Error."},
      {18, "Unknown Error."},
      {99, "Unknown Error."},
      {163, "Unknown Error."},
      {210, "Unknown Error."},
      {0xFFFF, "Unknown Error."},
  };
  for (const auto& entry : table) {
    NoteIoResult(entry.code);
    // This call has to come before the next two checks, because it is what fills the placeholder
    // and clears the pending result.
    EXPECT_EQ(ErrorText().str(), entry.message) << entry.code;
    EXPECT_EQ(MessageBoxes().PlaceholderError.str(), entry.message);
    EXPECT_EQ(ErrorTexts().IoResult, 0) << "the result is taken";
  }
}

TEST_F(ErrorTextTest, NoPendingResultGivesAnEmptyMessage) {
  NoteIoResult(101);
  EXPECT_EQ(ErrorText().str(), "Disk full.");
  // The second call finds nothing pending. It must also empty the placeholder, or "Disk full."
  // would be shown again later.
  EXPECT_TRUE(ErrorText().empty());
  EXPECT_TRUE(MessageBoxes().PlaceholderError.empty());
}

TEST_F(ErrorTextTest, ASuccessLeavesAPendingFailureInPlace) {
  NoteIoResult(152);
  // Noting a 0 must not overwrite the 152, so a success after a failure cannot hide it. The first
  // take returns 152 and clears it, the second returns 0.
  NoteIoResult(0);
  EXPECT_EQ(TakeIoResult(), 152);
  EXPECT_EQ(TakeIoResult(), 0);
}

}  // namespace
