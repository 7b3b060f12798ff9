/*
 * Decides what a run of the program does and carries it to its exit. LedgerlyMain starts the
 * modules, then tries the command options, the version and help switches and the interactive
 * calculator in that order; the first that applies ends the run. The interactive path shows the
 * start pages, sets the work area, hooks the quit requests and stays in the main menu until it
 * returns. Quit requests can arrive on any screen and share two flags of the application state:
 * QuitAsked keeps them from nesting, and Unsaved decides whether a signal leaves a recovery file.
 */
#include "calc/startup.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "calc/app_state.h"
#include "calc/command_output.h"
#include "calc/history.h"
#include "calc/main_menu.h"
#include "calc/recovery.h"
#include "calc/report_command.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/vectors.h"
#include "shell/host_shell.h"
#include "textui/about_text.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/filedialog.h"
#include "textui/frame.h"
#include "textui/input.h"
#include "textui/legend.h"
#include "textui/msgbox.h"
#include "textui/pages.h"
#include "textui/print.h"
#include "textui/screen.h"
#include "textui/stringlist.h"
#include "textui/texts.h"
#include "textui/ui_text.h"

namespace calc {
namespace {

constexpr std::string_view kProductName = "Ledgerly";
constexpr std::string_view kVersionMark = "ersion";
// Counts the centring byte that VersionLine drops afterwards, so at most 14 characters are shown.
constexpr int kVersionLineLength = 15;
constexpr int kQaLevel = 5;
constexpr int kTitleIndent = 13;
constexpr int kVersionIndent = 11;
constexpr std::string_view kCopyright = "Copyright (c) 1992 Dravlund Publishing";

// The start-up pages: 19 rows by 48 columns in the middle of the screen.
constexpr int kPagesHeight = 19;
constexpr int kPagesWidth = 48;
constexpr std::uint8_t kPagesColour = 3;
constexpr int kWorkAreaTop = 2;
constexpr int kWorkAreaLeft = 17;
constexpr int kWorkAreaBottom = 24;
constexpr std::uint8_t kExitAttr = 0x07;
constexpr std::string_view kCommandName = "ledgerly";
constexpr std::uint16_t kStdErr = 2;
// A command line that cannot be carried out, as the runner answers one.
constexpr int kUsageStatus = 64;

void WriteLine(std::string_view text) {
  pc::ConsoleWrite(text);
  pc::ConsoleWrite("\n");
}

void WriteVersion() {
  WriteLine(std::string{kProductName} + "   " + VersionLine().str() + "    [QA " +
            std::to_string(kQaLevel) + "]");
}

void WriteHelp() {
  const std::string lines[] = {
      "",
      std::string(kTitleIndent, ' ') + std::string{kProductName},
      std::string(kVersionIndent, ' ') + VersionLine().str(),
      "",
      std::string{kCopyright},
      "",
      "This program requires 300K free memory.",
      "",
      " /NOMOUSE - to force mouse off",
      " /? - to access command line info",
      " /VER - to access version info",
  };
  for (const std::string& line : lines) WriteLine(line);
}

// A null result means the option was not given; an option given with an empty value still yields a
// string.
const std::string* OptionValue(std::string_view name) {
  const auto& values = pc::Options().values;
  const auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

// The view points into the stored option, so it holds only as long as the option table is left
// unchanged.
std::optional<std::string_view> OptionalValue(std::string_view name) {
  const std::string* value = OptionValue(name);
  return value != nullptr ? std::optional<std::string_view>{*value} : std::nullopt;
}

// The status that CommandFailure returns is dropped in favour of 64, which lets a caller tell a
// wrong command line from a command that ran and failed with 1.
int UsageFailure(std::string_view message) {
  CommandFailure(std::string{kCommandName} + ": " + std::string{message} + " (see --help)");
  return kUsageStatus;
}

// The commands of the command line (--report, --history) and their options;
// nullopt when there is none and the calculator runs.
std::optional<int> RunCommand(std::span<const std::string> arguments) {
  const std::optional<std::string_view> report = OptionalValue("--report");
  const bool history = OptionValue("--history") != nullptr;
  const std::optional<std::string_view> output = OptionalValue("--output");
  const std::optional<std::string_view> format_name = OptionalValue("--format");
  const std::optional<std::string_view> chart = OptionalValue("--chart");
  // Options that only serve a command are refused here, not ignored, so a forgotten --report does
  // not open the calculator instead.
  if (!report && !history) {
    if (output) return UsageFailure("--output goes with --report or --history");
    if (format_name) return UsageFailure("--format goes with --report or --history");
    if (chart) return UsageFailure("--chart goes with --history");
    return std::nullopt;
  }
  if (report && history) return UsageFailure("choose one of --report and --history");
  // No --format at all means text. The optional is empty only when a name was given that
  // ParseOutputFormat does not know, so format_name may be read in the message below.
  const std::optional<OutputFormat> format =
      format_name ? ParseOutputFormat(*format_name) : OutputFormat::Text;
  if (!format) {
    return UsageFailure("--format wants text, csv or json, not \"" + std::string{*format_name} +
                        "\"");
  }
  if (report) {
    if (chart) return UsageFailure("--chart goes with --history");
    return RunReportCommand(*report, output, *format);
  }
  if (arguments.empty()) return UsageFailure("--history needs data files or directories");
  // The chart name is checked before the command starts, so a wrong ending is reported before any
  // data file is read.
  if (chart && !ChartFormatOf(*chart)) {
    return UsageFailure("--chart wants a file ending in .png, .svg or .pdf");
  }
  return RunHistoryCommand(arguments, output, *format, chart);
}

// Each module may use the ones started before it.
void StartModules() {
  textui::InitMouse();
  textui::InitTextScreen();
  textui::InitLegends();
  // A printer that cannot be opened now is opened again when something is printed.
  textui::OpenPrinter();
  textui::InitButtons();
  textui::InitFieldEditors();
  textui::InitFileDialog();
  InitAppDefaults();
}

void ShowStartPages() {
  const textui::ScreenState& screen = textui::Screen();
  const textui::Rect rect =
      textui::MakeRect(0, 0, kPagesHeight, kPagesWidth, screen.ScreenRows, screen.ScreenCols);
  textui::ShowTextPages(textui::TitlePage, rect, kPagesColour);
  textui::ShowTextPages(textui::CopyrightPage, rect, kPagesColour);
  textui::Legends().IntroMode = false;
}

// Back to the host shell with a note, or to DOS on a cleared screen.
void LeaveProgram() {
  if (shell::ShellDetectAndPrepare()) {
    textui::MessageBox(0, 0, textui::MsgReturning, false, false);
    return;
  }
  const textui::ScreenState& screen = textui::Screen();
  textui::FillCells(1, 1, screen.ScreenRows, screen.ScreenCols, kExitAttr, ' ');
  textui::GotoRowCol(1, 1);
}

// Ctrl-C and a closed window on any screen do what Quit does, over what the
// screen shows.
void AskToQuit() {
  // A second request while the question is open, such as Ctrl-C pressed in the quit box, returns
  // here at once and does not stack another box on the first.
  AppState& app = App();
  if (app.QuitAsked) return;
  app.QuitAsked = true;
  // The boxes come over whatever screen is open, which keeps its buttons.
  const textui::ButtonState buttons = textui::Buttons();
  const textui::Rect box = textui::MessageBoxes().BoxRect;
  // Message boxes share one saved background and one rectangle. The open box's copy is taken out
  // before Quit shows its own boxes, and put back afterwards, so that the interrupted box can
  // still restore what lay under it.
  textui::BoxSave under = std::move(textui::MessageBoxes().boxSave);
  const int result = Quit();
  textui::MessageBoxes().boxSave = std::move(under);
  textui::MessageBoxes().BoxRect = box;
  textui::Buttons() = buttons;
  app.QuitAsked = false;
  // Any other answer goes back to the interrupted screen, whose buttons and box are by now as they
  // were.
  if (result != kResultQuit) return;
  LeaveProgram();
  // The request came from inside some open screen, so the program ends here and does not return
  // through the menu loop.
  pc::dos::Exit(0);
}

// Goes straight to the standard error handle and not through the text screen, so it needs no
// working display.
void WriteError(const std::string& text) {
  const std::string line = std::string{kCommandName} + ": " + text + "\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
  pc::dos::Write(kStdErr, std::span(bytes, line.size()));
}

// A signal leaves nobody to ask: figures that only memory holds go to a
// recovery file first.
void OnHostQuit(pc::QuitReason reason, int status) {
  // Only a closed window still has a user to answer, so it gets the same question as Ctrl-C; when
  // the user stays, the program runs on and the status is not used.
  if (reason == pc::QuitReason::Close) {
    AskToQuit();
    return;
  }
  if (App().Unsaved) {
    const std::string path = WriteRecoveryFile();
    WriteError(path.empty() ? "the figures that were not saved could not be kept"
                            : "the figures that were not saved are in " + path);
  }
  // Reached whether or not the recovery file could be written: a failed save is reported but does
  // not hold up the exit.
  pc::dos::Exit(status);
}

void CatchQuitRequests() {
  pc::SetVector(pc::kCtrlCVector, pc::InstallHandler([](pc::Regs&) { AskToQuit(); }));
  pc::SetQuitHandler(OnHostQuit);
}

void RunCalculator(std::span<const std::string> arguments) {
  textui::InputState& input = textui::Input();
  if (HasSwitch(arguments, "/NOMOUSE")) input.MouseAvailable = false;
  // ShellMouseOff is asked only when a host shell was detected. Either source can turn the mouse
  // off, and neither turns it back on.
  if (shell::ShellDetectAndPrepare() && shell::ShellMouseOff()) input.MouseAvailable = false;
  textui::SetTextPointer(textui::PointerDiamond);
  ShowStartPages();

  // DrawScreen, the title screen and the status box all take their places from this rectangle, so
  // it must be set before any of them draws. On an 80-column screen it spans rows 2 to 24 and
  // columns 17 to 79.
  textui::Rect& area = textui::Frame().WorkArea;
  area = {kWorkAreaTop, kWorkAreaLeft, kWorkAreaBottom,
          static_cast<std::uint8_t>(textui::Screen().ScreenCols - 1)};
  textui::DrawScreen(area);
  // Hooked only once the start pages are over and the screen is drawn, so that the quit question
  // comes up over a finished screen.
  CatchQuitRequests();
  RunMainMenu();
  LeaveProgram();
}

}  // namespace

// Only the parameter is upper-cased, so the name must be passed in capitals.
bool HasSwitch(std::span<const std::string> parameters, std::string_view name) {
  for (const std::string& parameter : parameters) {
    const textui::ShortStr upper = textui::UpperStr(parameter);
    const std::string_view p = upper.view();
    if (p == name) return true;
    // Just the first occurrence counts: in "/VERBOSE/VER" the search for "/VER" stops at position
    // 0, finds "B" after it and goes on to the next parameter.
    const std::size_t at = p.find(name);
    if (at == std::string_view::npos) continue;
    const std::size_t after = at + name.size();
    if (after == p.size() || p[after] == '/') return true;
  }
  return false;
}

textui::ShortStr VersionLine() {
  const textui::StringList about = textui::AboutText();
  for (int i = 0, n = textui::ListCount(about); i < n; ++i) {
    const std::string_view line = textui::ListItemView(about, i);
    if (line.find(kVersionMark) == std::string_view::npos) continue;
    const std::string_view read = line.substr(0, kVersionLineLength);
    // The first byte is dropped without looking at it, so the line found must begin with its
    // centring byte. The test for an empty view keeps substr(1) from throwing.
    return read.empty() ? textui::ShortStr{} : textui::ShortStr{read.substr(1)};
  }
  return {};
}

int LedgerlyMain(const std::vector<std::string>& arguments) {
  StartModules();
  // A command's arguments are data files, whatever their names look like.
  if (const std::optional<int> status = RunCommand(arguments)) return *status;
  // The version switch is looked for first, so it wins when help is asked for as well.
  if (HasSwitch(arguments, "/VER")) {
    WriteVersion();
    return 0;
  }
  if (HasSwitch(arguments, "/?") || HasSwitch(arguments, "/H")) {
    WriteHelp();
    return 0;
  }
  RunCalculator(arguments);
  return 0;
}

}  // namespace calc
