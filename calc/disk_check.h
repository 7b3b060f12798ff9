// The check after every file operation of the calculator: a failure shows
// the disk error box with its text, and the user answers Continue (the
// operation is done again) or Cancel.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/dos.h"
#include "textui/input.h"
#include "textui/stringlist.h"

namespace calc {

inline constexpr textui::KeyCode kAnswerYes = 0x1559;
inline constexpr textui::KeyCode kAnswerContinue = 0x184F;

// The run-time I/O result of a DOS call that is neither a read nor a write.
std::uint16_t IoResult(const pc::dos::Result& result);
// Leaves the run-time I/O result of one operation pending (0 = done).
void NoteResult(std::uint16_t io_result);
// Takes the pending result: 0 when there was none, else the answer of the
// disk error box.
textui::KeyCode DiskCheck();
// Runs an operation (returning its I/O result) until it succeeds or the user
// cancels; true when it succeeded.
bool RepeatUntilDone(const std::function<std::uint16_t()>& operation);

// A message box's answer with its character upper-cased.
textui::KeyCode Ask(textui::StringList message);

}  // namespace calc
