#include "textui/print.h"

#include <span>
#include <string>

#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/vectors.h"
#include "textui/buttons.h"
#include "textui/errortext.h"
#include "textui/frame.h"
#include "textui/markup.h"
#include "textui/ui_text.h"

namespace textui {
namespace {

namespace dos = pc::dos;

constexpr std::string_view kPrinterDevice = "LPT1";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeedLine{&kFormFeed, 1};

// The printer error box when the printer's command said why.
constexpr std::string_view kPrinterSaid[] = {"42", "A printer error has occurred:", " ^E ", "^P"};
constexpr auto kPrinterSaidList = MakeList<ListBytesFor(kPrinterSaid)>(kPrinterSaid);
constexpr StringList MsgPrinterSaid{kPrinterSaidList};
constexpr std::size_t kSaidWidth = 60;
// The job went to a file because the host has no printer command.
constexpr std::string_view kPrintedToFile[] = {"4", "There is no printer command (lp).",
                                               "The printout went to the file", "^P"};
constexpr auto kPrintedToFileList = MakeList<ListBytesFor(kPrintedToFile)>(kPrintedToFile);
constexpr StringList MsgPrintedToFile{kPrintedToFileList};

// Answers of a critical-error handler and the code of a device not ready.
constexpr std::uint8_t kCriticalRetry = 1;
constexpr std::uint8_t kCriticalFail = 3;
constexpr std::uint8_t kNotReadyCode = 2;
// How often the end of a cancelled job waits for the printer's command
// before the command is stopped.
constexpr int kCancelledJobWaits = 10;

PrintState g_printer;

// A box with ^P standing for `text`, which is no longer than `width` (its
// end is kept); ^P is put back afterwards.
KeyCode ShowWithText(StringList message, std::string_view text, std::size_t width) {
  if (text.size() > width) text = text.substr(text.size() - width);
  const ShortStr saved = MessageBoxes().PlaceholderP;
  SetPlaceholderP(text);
  const KeyCode key = WithUpperChar(ShowMessage(0, 0, message, "show"));
  SetPlaceholderP(saved.view());
  return key;
}

KeyCode ButtonKey(int index) { return Buttons().ButtonTable[static_cast<std::size_t>(index)].key; }

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Shows the printer error box for the pending result, if there is one.
KeyCode AskAboutError() {
  const ShortStr error = ErrorText();
  const std::string said = pc::LastPrintJob().message;
  if (error.empty() || said.empty()) {
    return WithUpperChar(ShowMessage(0, 0, MsgPrinterError, error));
  }
  return ShowWithText(MsgPrinterSaid, said.substr(0, kSaidWidth), kSaidWidth);
}

// One write to the channel, the unwritten rest retried while the user
// answers Continue. A channel that could not be opened is opened again.
KeyCode WriteChecked(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  for (;;) {
    if (!g_printer.open) {
      NoteIoResult(OpenPrinter());
    }
    if (g_printer.open) {
      const dos::Result r = dos::Write(g_printer.handle, bytes.subspan(done));
      done += r.value;
      if (g_printer.cancelledWhileBusy) {
        return ButtonKey(ButtonCancel);
      }
      if (!r.ok()) {
        NoteIoResult(dos::IoResultOf(r.error, dos::Operation::Write));
      }
    }
    const KeyCode answer = AskAboutError();
    if (answer != ButtonKey(ButtonContinue)) {
      return answer;
    }
  }
}

bool Cancelled(KeyCode key) { return key == ButtonKey(ButtonCancel); }

// Hands the job to the host's spooler. A job it refuses (its command
// failed) is sent again as a whole while the user answers Continue; a
// cancelled job is handed over as far as it got, without questions.
// True when the job was delivered.
bool FinishJob(bool cancelled) {
  bool delivered = false;
  g_printer.busyWaitsLeft = cancelled ? kCancelledJobWaits : -1;
  while (g_printer.open) {
    const dos::Result r = dos::Commit(g_printer.handle);
    if (r.ok()) {
      delivered = !cancelled;
      break;
    }
    NoteIoResult(dos::IoResultOf(r.error, dos::Operation::Write));
    if (cancelled || g_printer.cancelledWhileBusy) {
      TakeIoResult();
      break;
    }
    if (AskAboutError() != ButtonKey(ButtonContinue) || Cancelled(WriteChecked(g_printer.job))) {
      cancelled = true;
    }
  }
  g_printer.job.clear();
  return delivered;
}

KeyCode PrintHeader() {
  if (!g_printer.withHeader) {
    return 0;
  }
  g_printer.linesOnPage = static_cast<std::uint16_t>(g_printer.linesOnPage + 2);
  const KeyCode key = PrintLine(CentreStr(g_printer.title, ' ', kPrintTitleWidth));
  return Cancelled(key) ? key : PrintLine("");
}

// The key of the progress box's button under the left button, 0 if none.
KeyCode ClickedButton() {
  const InputState& in = Input();
  if ((in.MouseButtons & LeftButton) == 0) {
    return 0;
  }
  KeyCode key = 0;
  for (const int index : {ButtonPause, ButtonContinue, ButtonCancel}) {
    const ItemRec& item = Buttons().ButtonTable[static_cast<std::size_t>(index)];
    if (RectContains(in.MouseCol, in.MouseRow,
                     Rect{item.top, item.left, item.bottom, item.right})) {
      key = item.key;
    }
  }
  return key;
}

// A key or a click on a button, without waiting.
KeyCode PollPrintInput() {
  InputState& in = Input();
  in.LastKey = WithUpperChar(PollKey());
  ReadMouse(in.MouseButtons, in.MouseCol, in.MouseRow);
  const KeyCode clicked = ClickedButton();
  return clicked != 0 ? clicked : in.LastKey;
}

// Paused: waits for Continue or Cancel and returns it.
KeyCode WaitWhilePaused() {
  HideMouse();
  PressButton(ButtonPause);
  DimButton(ButtonPause);
  DrawButton(ButtonContinue);
  ShowMouse();
  KeyCode key = 0;
  while ((key = PollPrintInput()) != ButtonKey(ButtonContinue) && !Cancelled(key)) {
    pc::Halt();
  }
  HideMouse();
  PressButton(Cancelled(key) ? ButtonCancel : ButtonContinue);
  DrawButton(ButtonPause);
  DimButton(ButtonContinue);
  ShowMouse();
  return key;
}

// DOS asks here while the printer is not ready: its command has not taken
// the job, or not finished it. The progress box's buttons work meanwhile and
// Cancel gives the job up; every other error goes to the printer error box.
void WhilePrinterBusy(pc::Regs& regs) {
  if ((regs.di & 0xFF) != kNotReadyCode || g_printer.cancelledWhileBusy ||
      g_printer.busyWaitsLeft == 0) {
    regs.set_al(kCriticalFail);
    return;
  }
  if (g_printer.busyWaitsLeft > 0) --g_printer.busyWaitsLeft;
  KeyCode key = PollPrintInput();
  if (key == ButtonKey(ButtonPause)) {
    key = WaitWhilePaused();
  }
  if (Cancelled(key)) {
    g_printer.cancelledWhileBusy = true;
    regs.set_al(kCriticalFail);
    return;
  }
  pc::Halt();
  regs.set_al(kCriticalRetry);
}
}  // namespace

PrintState& Printer() { return g_printer; }
void ResetPrinter() { g_printer = {}; }

std::uint16_t OpenPrinter() {
  const dos::Result opened = dos::Open(kPrinterDevice, dos::Access::Write);
  if (!opened.ok()) {
    return dos::IoResultOf(opened.error, dos::Operation::Other);
  }
  g_printer.handle = static_cast<std::uint16_t>(opened.value);
  g_printer.open = true;
  // Raw mode: the device passes every byte unchanged.
  const dos::Result info = dos::GetDeviceInfo(g_printer.handle);
  if (info.ok()) {
    dos::SetDeviceInfo(g_printer.handle,
                       static_cast<std::uint16_t>((info.value & 0xFF) | dos::kDevRaw));
  }
  return 0;
}

KeyCode PrintRaw(std::string_view text) {
  const std::span<const std::uint8_t> bytes = Bytes(text);
  g_printer.job.insert(g_printer.job.end(), bytes.begin(), bytes.end());
  return WriteChecked(bytes);
}

KeyCode PrintLine(std::string_view line) {
  KeyCode key = PrintRaw(std::string(PrintMargin, ' '));
  if (Cancelled(key)) {
    return key;
  }
  std::string text = RemoveChar(RemoveChar(line, kHotMark), kEmphMark).str();
  if (!text.empty() && text.front() == kCentreMark) {
    text.erase(0, 1);
    const int indent = (kPrintPageWidth - static_cast<int>(text.size()) - PrintMargin) / 2;
    key = PrintRaw(std::string(static_cast<std::size_t>(indent > 0 ? indent : 0), ' '));
    if (Cancelled(key)) {
      return key;
    }
  }
  key = PrintRaw(text);
  if (!Cancelled(key) && text != kFormFeedLine) {
    key = PrintRaw(kLineEnd);
  }
  return key;
}

void PrintText(StringList list, std::string_view title, bool withHeader) {
  SetTextPointer(PointerDiamond);
  if (Cancelled(WithUpperChar(MessageBox(0, 0, MsgGetPrinterReady, true, false)))) {
    return;
  }
  g_printer.title = title;
  g_printer.withHeader = withHeader;
  g_printer.linesPrinted = 0;
  g_printer.linesOnPage = 0;
  g_printer.totalLines = ListCount(list);
  g_printer.job.clear();

  MessageBox(0, 0, MsgPrinting, false, true);
  SaveBoxArea(g_printer.progressSave);
  MessageBox(0, 0, MsgPrinting, false, false);
  ShowMouse();
  DimButton(ButtonContinue);

  const pc::FarPtr previous = pc::GetVector(pc::kCriticalErrorVector);
  if (g_printer.busyHandler.IsNull()) {
    g_printer.busyHandler = pc::InstallHandler(WhilePrinterBusy);
  }
  pc::SetVector(pc::kCriticalErrorVector, g_printer.busyHandler);
  g_printer.cancelledWhileBusy = false;
  g_printer.busyWaitsLeft = -1;
  bool cancelled = Cancelled(PrintHeader());
  for (int i = 0; !cancelled;) {
    if (i == g_printer.totalLines) {
      if (g_printer.linesOnPage % kPrintPageLines != 0) {
        cancelled = Cancelled(PrintLine(kFormFeedLine));
      }
      break;
    }
    const std::string_view line = ListItemView(list, i);
    if (line == kFormFeedLine) {
      g_printer.linesOnPage = kPrintPageLines - 1;  // the page ends after this line
    } else if (Cancelled(PrintLine(line))) {
      cancelled = true;
      break;
    }
    ++i;
    ++g_printer.linesOnPage;
    cancelled = PrintPoll();
    if (!cancelled && g_printer.linesOnPage % kPrintPageLines == 0) {
      cancelled = Cancelled(PrintLine(kFormFeedLine)) ||
                  (i < g_printer.totalLines && Cancelled(PrintHeader()));
    }
  }
  const bool delivered = FinishJob(cancelled || g_printer.cancelledWhileBusy);
  pc::SetVector(pc::kCriticalErrorVector, previous);

  HideMouse();
  RestoreBoxArea(g_printer.progressSave);
  WaitMouseRelease();  // a click on Cancel must not reach the screen below
  if (const std::string file = pc::LastPrintJob().file; delivered && !file.empty()) {
    ShowWithText(MsgPrintedToFile, file, kPlaceholderPCapacity);
  }
}

bool PrintPoll() {
  ++g_printer.linesPrinted;
  HideMouse();
  DrawProgress(g_printer.linesPrinted, g_printer.totalLines);
  ShowMouse();
  KeyCode key = PollPrintInput();
  if (key == ButtonKey(ButtonPause)) {
    key = WaitWhilePaused();
  }
  return Cancelled(key);
}

}  // namespace textui
