/*
 * Passes the outcome of a file operation through the run-time's pending I/O result, from which the
 * error box is raised. NoteResult must come before DiskCheck, which consumes the result.
 */
#include "calc/disk_check.h"

#include "textui/errortext.h"
#include "textui/msgbox.h"
#include "textui/ui_text.h"

namespace calc {

std::uint16_t IoResult(const pc::dos::Result& result) {
  return pc::dos::IoResultOf(result.error, pc::dos::Operation::Other);
}

void NoteResult(std::uint16_t io_result) {
  textui::TakeIoResult();  // an older failure is no concern of this operation
  textui::NoteIoResult(io_result);
}

textui::KeyCode DiskCheck() {
  const textui::ShortStr error = textui::ErrorText();
  if (error.empty()) return 0;
  return Ask(textui::MsgDiskError);
}

bool RepeatUntilDone(const std::function<std::uint16_t()>& operation) {
  for (;;) {
    NoteResult(operation());
    const textui::KeyCode answer = DiskCheck();
    if (answer == 0) return true;
    // An answer other than Continue counts as giving up, and the operation is not run again.
    if (answer != kAnswerContinue) return false;
  }
}

textui::KeyCode Ask(textui::StringList message) {
  return textui::WithUpperChar(textui::MessageBox(0, 0, message, true, false));
}

}  // namespace calc
