/*
 * Builds the document of the figures in the form its destination needs and sends it to the viewer,
 * the printer or a file. ShowAnalysis goes round between the viewer and the question after F5,
 * which leads to PrintReport or WriteReportFile. Each of the three builds a buffer of its own, so
 * none depends on what another left behind. Creating and writing the file run through
 * RepeatUntilDone, which gives false once the user cancels.
 */
#include "calc/analysis_screen.h"

#include <string>

#include "calc/app_state.h"
#include "calc/disk_check.h"
#include "calc/document.h"
#include "calc/reportfile.h"
#include "calc/title_screen.h"
#include "platform/dos.h"
#include "textui/filedialog.h"
#include "textui/msgbox.h"
#include "textui/print.h"
#include "textui/stringlist.h"
#include "textui/textbuffer.h"
#include "textui/ui_text.h"
#include "textui/viewer.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr textui::KeyCode kAnswerPrinter = 0x1950;
constexpr textui::KeyCode kAnswerDisk = 0x2044;
constexpr std::string_view kReportMask = "*.rpt";
constexpr std::string_view kReportTitle = "\x0BPrint to a file";
constexpr std::string_view kPrintName = "Ledgerly Report";

// Every line with its CR LF; a line is written again from its start while
// the user answers Continue. False when the user cancelled.
bool WriteLines(std::uint16_t handle, textui::StringList document) {
  for (int i = 0, n = textui::ListCount(document); i < n; ++i) {
    const std::string_view line = textui::ListItemView(document, i);
    const dos::Result start = dos::Seek(handle, 0, dos::Origin::Current);
    const bool written = RepeatUntilDone([&] {
      // A failed attempt may have written part of the line, so each one first goes back to the
      // line's start and overwrites it.
      const dos::Result at =
          dos::Seek(handle, static_cast<std::int32_t>(start.value), dos::Origin::Start);
      return at.ok() ? WriteReportLine(handle, line) : IoResult(at);
    });
    if (!written) return false;
  }
  return true;
}

}  // namespace

textui::KeyCode ShowAnalysis() {
  int top = 0;
  for (;;) {
    textui::KeyCode key = 0;
    {
      // The inner block frees the screen form before the question is asked and another form is
      // built.
      textui::TextBuffer buffer;
      BuildDocument(buffer, DocumentForm::Screen);
      key = textui::ViewText(buffer.Lines(), top, App().AboutTitle, true, true);
    }
    if (key != pc::kKeyF5) return key;
    const textui::KeyCode answer = Ask(textui::MsgWhereToPrint);
    if (answer == kAnswerPrinter) {
      PrintReport();
    } else if (answer == kAnswerDisk) {
      WriteReportFile();
    }
  }
}

void PrintReport() {
  textui::TextBuffer buffer;
  BuildDocument(buffer, DocumentForm::Printer);
  textui::SetPlaceholderFile(kPrintName);
  textui::PrintText(buffer.Lines(), "", false);
}

void WriteReportFile() {
  AppState& app = App();
  const textui::KeyCode key =
      textui::FileDialog(0, app.DialogColumn, kDialogAttr, kDialogHiliteAttr, kReportMask,
                         app.CurrentDir, app.ReportFileName, kReportTitle, 0);
  textui::SetPlaceholderFile(app.ReportFileName);
  if (key != pc::kKeyEnter) return;

  textui::TextBuffer buffer;
  BuildDocument(buffer, DocumentForm::File);
  const std::string path = app.CurrentDir + app.ReportFileName;
  // An existing file is replaced only after a yes; another answer leaves it as it was.
  if (dos::Exists(path) && Ask(textui::MsgOverwrite) != kAnswerYes) return;

  std::uint16_t handle = 0;
  const bool created = RepeatUntilDone([&] {
    const dos::Result r = dos::Create(path);
    handle = static_cast<std::uint16_t>(r.value);
    return IoResult(r);
  });
  if (!created) return;

  bool saved = WriteLines(handle, buffer.Lines());
  // Closed even after a cancelled write, so the handle is not left open. The result is noted
  // before DiskCheck, whose non-zero answer also counts as not saved.
  NoteResult(IoResult(dos::Close(handle)));
  if (DiskCheck() != 0) saved = false;
  ShowStatus(app.ReportFileName,
             saved ? " saved. Choose a menu option." : " not saved. Choose a menu option");
}

}  // namespace calc
