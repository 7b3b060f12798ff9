#include "platform/terminal/terminal_front_end.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/host/console_out.h"
#include "platform/host/cp437.h"
#include "platform/host/keyboard.h"
#include "platform/host/signals.h"
#include "platform/program.h"

namespace pc::terminal {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1006l";
// What a crash handler can still send: mouse reports off, normal screen, cursor on.
constexpr std::string_view kEmergencyReset =
    "\x1b[?1003l\x1b[?1006l\x1b[0m\x1b[?25h\x1b[?1049l\r\n";
constexpr int kEscDelayMs = 30;
constexpr std::size_t kMostWaitingKeys = 4096;

volatile std::sig_atomic_t g_resized = 0;
struct termios g_saved_termios;
bool g_have_termios = false;

void OnResize(int) { g_resized = 1; }

void OnCrash(int signal) {
  [[maybe_unused]] const auto written =
      write(STDOUT_FILENO, kEmergencyReset.data(), kEmergencyReset.size());
  if (g_have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WriteRaw(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::uint16_t KeyWordOf(const KeyEvent& key) {
  if (!key.is_char) {
    return KeyWordFor(key.key, key.mods);
  }
  const std::optional<std::uint8_t> c = UnicodeToCp437(key.ch);
  return c ? KeyWordForChar(*c, key.mods) : 0;
}

TerminalFrontEnd::TerminalFrontEnd(std::string program_name) : name_(std::move(program_name)) {}

TerminalFrontEnd::~TerminalFrontEnd() { Restore(); }

void TerminalFrontEnd::Start() {
  started_ = true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal (or use --headless)\n",
                 name_.c_str());
    throw ProgramExit{1};
  }
  g_have_termios = tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
  std::setlocale(LC_ALL, "");
  if (initscr() == nullptr) {
    std::fprintf(stderr, "%s: cannot use this terminal\n", name_.c_str());
    throw ProgramExit{1};
  }
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Let Ctrl-S and Ctrl-Q reach the program as keys.
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  colour_ = has_colors();
  if (colour_) {
    start_color();
    depth_ = COLORS >= 256  ? ColourDepth::TwoFiftySix
             : COLORS >= 16 ? ColourDepth::Sixteen
                            : ColourDepth::Eight;
  }
  CatchQuitSignals();
  std::signal(SIGWINCH, OnResize);
  for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    std::signal(s, OnCrash);
  }
  dirty_ = true;
}

void TerminalFrontEnd::Restore() {
  if (!active_) {
    return;
  }
  active_ = false;
  if (mouse_reporting_) {
    WriteRaw(kMouseOff);
    mouse_reporting_ = false;
  }
  curs_set(1);
  endwin();
  for (const int s :
       {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    std::signal(s, SIG_DFL);
  }
  if (g_have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  }
}

short TerminalFrontEnd::PairFor(std::uint8_t attribute) {
  if (!colour_) {
    return 0;
  }
  if (pairs_[attribute] != 0) {
    return pairs_[attribute];
  }
  const TerminalColours c = MapAttribute(attribute, depth_);
  short pair = 0;
  if (COLOR_PAIRS > 256) {
    pair = static_cast<short>(attribute + 1);
  } else {
    pair = static_cast<short>(c.foreground * 8 + c.background);
    if (pair == 0) {
      pair = static_cast<short>(std::min(COLOR_PAIRS - 1, 64));
    }
  }
  init_pair(pair, static_cast<short>(c.foreground), static_cast<short>(c.background));
  pairs_[attribute] = pair;
  return pair;
}

void TerminalFrontEnd::DrawNotice(const char* text) {
  erase();
  mvaddnstr(0, 0, text, COLS);
  refresh();
}

void TerminalFrontEnd::DrawCells(std::uint16_t segment, int columns, int rows) {
  const auto cells = Memory(FarPtr{segment, 0}, static_cast<std::size_t>(columns * rows * 2));
  const bool full = dirty_ || shown_lines_ != LINES || shown_cols_ != COLS;
  if (full) {
    erase();
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const std::size_t at = static_cast<std::size_t>((row * columns + col) * 2);
      if (!full && cells[at] == shown_[at] && cells[at + 1] == shown_[at + 1]) {
        continue;
      }
      const std::uint8_t attribute = cells[at + 1];
      const TerminalColours colours = MapAttribute(attribute, depth_);
      attr_t attrs = colours.bold && colour_ ? A_BOLD : A_NORMAL;
      if (!colour_ && (attribute & 0x70) != 0 && (attribute & 0x07) == 0) {
        attrs |= A_REVERSE;  // monochrome terminals: dark on light shows as reverse
      }
      wchar_t wide[2] = {static_cast<wchar_t>(Cp437ToUnicode(cells[at])), 0};
      cchar_t cell;
      setcchar(&cell, wide, attrs, PairFor(attribute), nullptr);
      mvadd_wch(row, col, &cell);
      shown_[at] = cells[at];
      shown_[at + 1] = cells[at + 1];
    }
  }
}

void TerminalFrontEnd::PlaceCursor(int columns, int rows) {
  const std::uint8_t col = Peek(kBiosDataSeg, kBdaCursorPos);
  const std::uint8_t row = Peek(kBiosDataSeg, kBdaCursorPos + 1);
  const std::uint8_t start = Peek(kBiosDataSeg, kBdaCursorShape + 1);
  const std::uint8_t end = Peek(kBiosDataSeg, kBdaCursorShape);
  const bool hidden =
      (start & 0x20) != 0 || (start & 0x1F) > (end & 0x1F) || col >= columns || row >= rows;
  // A cursor parked in the top-right cell marks a screen without a text field.
  const bool parked = row == 0 && col == columns - 1;
  if (hidden || parked) {
    curs_set(0);
    return;
  }
  curs_set((start & 0x1F) <= 3 ? 2 : 1);
  move(row, col);
}

void TerminalFrontEnd::Present(bool force) {
  if (!active_) {
    return;
  }
  pacer_.Presented(Now());
  if (g_resized) {
    g_resized = 0;
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
      resize_term(ws.ws_row, ws.ws_col);
    }
    dirty_ = true;
  }
  if (!mouse_reporting_ && !Machine().mouse.calls.empty()) {
    WriteRaw(kMouseOn);
    mouse_reporting_ = true;
  }
  const TextScreenView screen = TextScreen();
  if (screen.mode != shown_mode_) {
    shown_mode_ = screen.mode;
    dirty_ = true;
  }
  if (!screen.text) {
    if (dirty_ || force) {
      DrawNotice("This screen is in a graphics mode; start the program with --window to see it.");
      dirty_ = false;
    }
    return;
  }
  const int columns = screen.columns;
  const int rows = screen.rows;
  if (LINES < rows || COLS < columns) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s needs a terminal of at least %d x %d (this one is %d x %d).", name_.c_str(),
                  columns, rows, COLS, LINES);
    DrawNotice(text);
    dirty_ = true;
    return;
  }
  DrawCells(screen.segment, columns, rows);
  shown_lines_ = LINES;
  shown_cols_ = COLS;
  dirty_ = false;
  PlaceCursor(columns, rows);
  refresh();
}

void TerminalFrontEnd::Refresh() {
  if (!active_) {
    FlushConsole();  // before the screen is taken over, text goes out as it comes
    return;
  }
  if (pacer_.CheckAtSafePoint(Now())) {
    Present(false);
  }
}

void TerminalFrontEnd::Deliver(const Event& event) {
  if (event.kind == Event::Kind::Mouse) {
    SetMousePosition(event.mouse.column * 8, event.mouse.row * 8);
    SetMouseButtons(event.mouse.buttons);
    return;
  }
  if (const std::uint16_t word = KeyWordOf(event.key);
      word != 0 && waiting_keys_.size() < kMostWaitingKeys) {
    waiting_keys_.push_back(word);
    FeedKeys();
  }
}

// Moves waiting keys into the keyboard buffer as far as it has room.
void TerminalFrontEnd::FeedKeys() {
  while (!waiting_keys_.empty() && PushKey(waiting_keys_.front())) {
    waiting_keys_.pop_front();
  }
}

void TerminalFrontEnd::ReadInput(int timeout_ms) {
  const std::size_t waiting = waiting_keys_.size();
  FeedKeys();
  if (waiting_keys_.size() != waiting) {
    timeout_ms = 0;  // the program has keys to read
  }
  if (decoder_.Pending()) {
    timeout_ms = std::min(timeout_ms, kEscDelayMs);
  }
  struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&fd, 1, timeout_ms);
  if (ready > 0 && (fd.revents & (POLLIN | POLLHUP)) != 0) {
    char bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    } else if (n == 0) {
      NoteQuitSignal(SIGHUP);  // the terminal went away
    }
  } else if (ready == 0 && decoder_.Pending()) {
    decoder_.Flush();
  }
  for (const Event& event : decoder_.Take()) {
    Deliver(event);
  }
}

void TerminalFrontEnd::Idle(Ticks until) {
  if (!started_) {
    FlushConsole();
    Start();
  }
  Present(true);
  ReadInput(PresentPacer::WaitMs(Now(), until));
  if (const int signal = TakeQuitSignal(); signal != 0) {
    RequestQuit(QuitReason::Signal, 128 + signal);
  }
}

}  // namespace pc::terminal
