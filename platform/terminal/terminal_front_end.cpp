/*
 * Shows the PC's text screen in a terminal through curses and turns the terminal's bytes into PC
 * keys and mouse state. Idle starts the terminal on its first call, presents the screen, waits for
 * input and delivers a quit signal; Refresh presents in between when the pacer allows. ReadInput
 * feeds the decoder and hands its events to Deliver. The signal handlers share g_signals with
 * these methods and leave redrawing to Present through flags, and Restore gives the terminal back.
 */
#include "platform/terminal/terminal_front_end.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/host/console_out.h"
#include "platform/host/keyboard.h"
#include "platform/host/signals.h"
#include "platform/host/wheel.h"
#include "platform/machine/cp437.h"
#include "platform/program.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/relay.h"
#include "platform/terminal/terminfo.h"

namespace pc::terminal {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1006l";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// xterm's title stack: the title the user had comes back at the end.
constexpr std::string_view kPushTitle = "\x1b[22;2t";
constexpr std::string_view kPopTitle = "\x1b[23;2t";
// What a crash handler can still send: mouse reports and paste marks off,
// normal screen, cursor on.
constexpr std::string_view kEmergencyReset =
    "\x1b[?1003l\x1b[?1006l\x1b[?2004l\x1b[0m\x1b[?25h\x1b[?1049l\r\n";
// The longest wait for the rest of an unfinished sequence before ReadInput flushes the decoder.
constexpr int kEscDelayMs = 30;
// Deliver drops further keys once this many wait for room in the keyboard buffer.
constexpr std::size_t kMostWaitingKeys = 4096;
// Terminal families that take a window title through OSC 2.
constexpr std::string_view kTitledFamilies[] = {
    "xterm",   "tmux",      "screen", "rxvt", "vte", "gnome",
    "konsole", "alacritty", "kitty",  "foot", "st",
};

// The terminal's own strings for the alternate screen and the cursor.
struct SuspendStrings {
  // The sizes include the closing zero; KeepString leaves a string empty when it does not fit, and
  // then nothing is sent for it.
  std::array<char, 64> enter{};
  std::array<char, 64> leave{};
  std::array<char, 32> cursor_on{};
};

// What the signal handlers share with the front end: flags they set, and what
// they need to give the terminal back and take it again.
struct TerminalSignals {
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t resumed = 0;
  volatile std::sig_atomic_t mouse_on = 0;
  volatile std::sig_atomic_t title_pushed = 0;
  bool have_termios = false;
  // The saved modes are those from before curses started, the program's those after Start has
  // finished with them.
  struct termios saved_termios {};
  struct termios program_termios {};
  SuspendStrings strings;
  OutputRelay::SyncFds relay;  // none: curses writes to the terminal itself
};
TerminalSignals g_signals;

// Just sets a flag: asking for the size and calling curses are left to Present, outside the
// handler.
void OnResize(int) { g_signals.resized = 1; }

// Uses write alone, since stdio is not allowed in a signal handler, and gives up at the first
// failure.
void WriteSafely(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteSafely(const char* text) { WriteSafely(std::string_view(text, std::strlen(text))); }

// With the default action back in place, raising the signal again ends the process by that same
// signal, so its parent sees the real cause.
void OnCrash(int signal) {
  WriteSafely(kEmergencyReset);
  if (g_signals.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_signals.saved_termios);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Ctrl-Z: the terminal goes back to the shell as it was, the process stops,
// and after fg the program's modes come back and the screen is drawn anew.
void OnSuspend(int) {
  // The handler can interrupt code that is about to look at errno.
  const int saved_errno = errno;
  // What curses has written must reach the terminal before the sequences that leave its screen.
  OutputRelay::Sync(g_signals.relay);
  if (g_signals.mouse_on) {
    WriteSafely(kMouseOff);
  }
  WriteSafely(kPasteOff);
  if (g_signals.title_pushed) {
    WriteSafely(kPopTitle);
  }
  WriteSafely("\x1b[0m");
  WriteSafely(g_signals.strings.cursor_on.data());
  WriteSafely(g_signals.strings.leave.data());
  if (g_signals.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_signals.saved_termios);
  }
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs, so it has to be unblocked for the raise to stop
  // the process here. The lines after the raise run once the shell continues it.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  std::raise(SIGTSTP);
  // Continued.
  std::signal(SIGTSTP, OnSuspend);
  if (g_signals.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_signals.program_termios);
  }
  WriteSafely(g_signals.strings.enter.data());
  WriteSafely(kPasteOn);
  if (g_signals.mouse_on) {
    WriteSafely(kMouseOn);
  }
  // The user's title was popped above, so ShowTitle has to push it again before setting one.
  g_signals.title_pushed = 0;
  g_signals.resumed = 1;
  g_signals.resized = 1;
  errno = saved_errno;
}

// Bytes of our own go out after what curses has sent.
void WriteRaw(std::string_view bytes) {
  // Our bytes go straight to stdout, past the relay, and could otherwise overtake those still in
  // its pipe.
  OutputRelay::Sync(g_signals.relay);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

template <std::size_t N>
void KeepString(std::array<char, N>& into, const char* name) {
  // The string is copied now because a signal handler must not call tigetstr. It returns null for
  // a missing string and -1 for a name that is not a string capability.
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || std::strlen(value) >= N) {
    into[0] = '\0';
    return;
  }
  std::memcpy(into.data(), value, std::strlen(value) + 1);
}

bool TakesTitles() {
  // tigetflag gives -1 for a name that is not a flag, so only a positive value counts.
  if (tigetflag("XT") > 0) {
    return true;
  }
  const char* term = std::getenv("TERM");
  const std::string_view family = TerminalFamily(term == nullptr ? "" : term);
  return std::ranges::find(kTitledFamilies, family) != std::end(kTitledFamilies);
}

// The screen curses has drawn, on the terminal.
void ShowScreen() {
  refresh();
  OutputRelay::Sync(g_signals.relay);
}

bool NoColorAsked() {
  const char* no_color = std::getenv("NO_COLOR");
  // A variable that is set but empty does not turn colours off.
  return no_color != nullptr && *no_color != '\0';
}

}  // namespace

std::uint16_t KeyWordOf(const KeyEvent& key) {
  if (!key.is_char) {
    return KeyWordFor(key.key, key.mods);
  }
  const std::optional<std::uint8_t> c = UnicodeToCp437(key.ch);
  // A character outside code page 437 gives 0, which Deliver takes as no key.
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
  // The modes must be read before newterm and the calls after it change them.
  g_signals.have_termios = tcgetattr(STDIN_FILENO, &g_signals.saved_termios) == 0;
  // Until the locale is set, nl_langinfo would report the character set of the "C" locale; curses
  // relies on the locale too.
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = Decoder(utf8_ ? InputEncoding::Utf8 : InputEncoding::LocaleBytes);
  const std::string name = DirectColourEntry();
  if (!NoColorAsked()) {
    // The relay is started only when the entry needs black rewritten. If it cannot run, curses
    // writes to stdout directly.
    if (std::vector<Replacement> black = BlackAsRgb(name); !black.empty()) {
      relay_ = std::make_unique<OutputRelay>(std::move(black));
      if (!relay_->Running()) {
        relay_.reset();
      }
    }
  }
  screen_ =
      newterm(name.empty() ? nullptr : name.c_str(), relay_ ? relay_->Stream() : stdout, stdin);
  if (screen_ == nullptr) {
    relay_.reset();
    std::fprintf(stderr, "%s: cannot use this terminal\n", name_.c_str());
    throw ProgramExit{1};
  }
  if (relay_) {
    g_signals.relay = relay_->Fds();
    g_signals.resized = 1;  // curses could not ask its stream for the size
  }
  // From here on Restore has something to undo; after an earlier failure it does nothing.
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Input is read with read() and decoded by decoder_, so curses need not interpret keys.
  keypad(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Let Ctrl-S and Ctrl-Q reach the program as keys.
  struct termios t;
  // The modes are read again here so that the changes curses has just made are kept.
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
    if (relay_) {
      // Curses' stream is a pipe, so the modes the calls above would give
      // the terminal are set here.
      t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL));
      t.c_lflag |= NOFLSH;
      t.c_iflag &= static_cast<tcflag_t>(~ICRNL);
      t.c_oflag &= static_cast<tcflag_t>(~ONLCR);
      // A read waits for at least one byte and has no timer of its own; the waiting is done by
      // poll.
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    g_signals.program_termios = t;
  }
  colour_ = has_colors() && !NoColorAsked();
  if (colour_) {
    start_color();
    // The tests run from the most colours down, so 256 colours without the RGB flag give
    // TwoFiftySix, and 8 give Eight.
    depth_ = tigetflag("RGB") > 0 || COLORS >= 0x1000000 ? ColourDepth::Direct
             : COLORS >= 256                             ? ColourDepth::TwoFiftySix
             : COLORS >= 16                              ? ColourDepth::Sixteen
                                                         : ColourDepth::Eight;
  }
  titles_ = TakesTitles();
  ChooseGlyphs();
  KeepString(g_signals.strings.enter, "smcup");
  KeepString(g_signals.strings.leave, "rmcup");
  KeepString(g_signals.strings.cursor_on, "cnorm");
  WriteRaw(kPasteOn);
  // The handlers come after the modes and strings are kept, because OnSuspend and OnCrash read
  // them.
  CatchQuitSignals();
  std::signal(SIGWINCH, OnResize);
  std::signal(SIGTSTP, OnSuspend);
  for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    std::signal(s, OnCrash);
  }
  dirty_ = true;
}

// Fills the tables DrawCells looks up for each character code. It has to run after newterm, which
// sets up the line-drawing characters NCURSES_ACS reads.
void TerminalFrontEnd::ChooseGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    wchar_t glyph = static_cast<wchar_t>(ch);
    std::uint32_t attrs = A_NORMAL;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    // ASCII and UTF-8 locales need no substitute; elsewhere wcrtomb returns -1 for a character the
    // locale cannot write.
    if (!utf8_ && ch >= 0x80 &&
        std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1)) {
      const std::optional<char> line = LineDrawingFor(ch);
      const chtype drawn = line ? NCURSES_ACS(*line) : static_cast<chtype>('?');
      // A chtype packs character and attributes together. They are split because setcchar takes
      // them apart, and the attributes carry the switch to the line-drawing set.
      glyph = static_cast<wchar_t>(drawn & A_CHARTEXT);
      attrs = static_cast<std::uint32_t>(drawn & A_ATTRIBUTES);
    }
    glyphs_[static_cast<std::size_t>(code)] = glyph;
    glyph_attrs_[static_cast<std::size_t>(code)] = attrs;
  }
}

// Undoes Start, and does nothing on a second call. Our own sequences go out first, then curses
// ends, then the relay, and the saved terminal modes come last so that nothing here changes them
// afterwards.
void TerminalFrontEnd::Restore() {
  if (!active_) {
    return;
  }
  active_ = false;
  // From here Ctrl-Z just stops the process; OnSuspend would bring back modes that are being taken
  // down.
  std::signal(SIGTSTP, SIG_DFL);
  if (mouse_reporting_) {
    WriteRaw(kMouseOff);
    mouse_reporting_ = false;
    g_signals.mouse_on = 0;
  }
  WriteRaw(kPasteOff);
  if (g_signals.title_pushed) {
    WriteRaw(kPopTitle);
    g_signals.title_pushed = 0;
  }
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  if (relay_) {
    // The descriptors are forgotten before the relay closes them, so that no later Sync uses them.
    g_signals.relay = {};
    relay_.reset();  // passes on curses' last words: its exit sequences
  }
  for (const int s :
       {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    std::signal(s, SIG_DFL);
  }
  if (g_signals.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_signals.saved_termios);
  }
}

int TerminalFrontEnd::PairFor(std::uint8_t attribute) {
  if (!colour_) {
    return 0;
  }
  // A 0 marks an attribute whose pair has not been set up yet, so each is initialised on first
  // use.
  if (pairs_[attribute] != 0) {
    return pairs_[attribute];
  }
  const TerminalColours c = MapAttribute(attribute, depth_);
  int pair = 0;
  if (COLOR_PAIRS > 256) {
    // Pair 0 is the terminal's default in curses, so attributes 0 to 255 take pairs 1 to 256.
    pair = attribute + 1;
  } else {
    // With eight colours, attribute 0x1E is foreground 3 on background 4, which gives pair 28.
    // Black on black would give the reserved pair 0 and is moved to another one.
    pair = c.foreground * 8 + c.background;
    if (pair == 0) {
      pair = std::min(COLOR_PAIRS - 1, 64);
    }
  }
  init_extended_pair(pair, c.foreground, c.background);
  pairs_[attribute] = pair;
  return pair;
}

void TerminalFrontEnd::DrawNotice(const std::string& needed) {
  // The wordings go from the longest down to the bare size, for FitNotice to choose from by the
  // room there is.
  const std::string texts[] = {
      name_ + " needs a terminal of at least " + needed + " (this one is " + std::to_string(COLS) +
          "x" + std::to_string(LINES) + ").",
      name_ + " needs a terminal of at least " + needed + ".",
      "Needs " + needed + ".",
      needed,
  };
  erase();
  const std::vector<std::string> lines = FitNotice(texts, COLS, LINES);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    mvaddstr(static_cast<int>(i), 0, lines[i].c_str());
  }
  curs_set(0);
  ShowScreen();
}

// Each cell is a character byte and an attribute byte: in 80 columns, row 1, column 2 starts at
// byte 164. Without full, only cells that differ from shown_ are drawn, so shown_ must match what
// curses holds; Present asks for full whenever it may not.
void TerminalFrontEnd::DrawCells(std::span<const std::uint8_t> cells, int columns,
                                 const ScreenPlacement& at, bool full) {
  if (full) {
    erase();
  }
  for (int row = at.first_row; row < at.first_row + at.rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const std::size_t i = static_cast<std::size_t>((row * columns + col) * 2);
      if (!full && cells[i] == shown_[i] && cells[i + 1] == shown_[i + 1]) {
        continue;
      }
      const std::uint8_t attribute = cells[i + 1];
      std::uint8_t code = cells[i];
      attr_t attrs = A_NORMAL;
      if (colour_) {
        attrs = MapAttribute(attribute, depth_).bold ? A_BOLD : A_NORMAL;
      } else {
        const MonoLook look = MonoAttribute(attribute);
        // Equal colours hide the character on a PC, so a blank is drawn in its place.
        code = look.blank ? ' ' : code;
        attrs = (look.bold ? A_BOLD : A_NORMAL) | (look.underline ? A_UNDERLINE : A_NORMAL) |
                (look.reverse ? A_REVERSE : A_NORMAL);
      }
      wchar_t wide[2] = {glyphs_[code], 0};
      attrs |= glyph_attrs_[code];
      int pair = PairFor(attribute);
      cchar_t cell;
      // The pair goes in through the last argument, an ncurses extension, because the short
      // argument before it is too narrow for large pair numbers.
      setcchar(&cell, wide, attrs, 0, &pair);
      mvadd_wch(at.top + row - at.first_row, at.left + col, &cell);
      shown_[i] = cells[i];
      shown_[i + 1] = cells[i + 1];
    }
  }
}

// Follows the cursor the BIOS data area describes: column and row in two bytes, then the shape
// with the end line in the low byte and the start line in the high one. Bit 5 of the start line,
// or a start below the end line, hides it.
void TerminalFrontEnd::PlaceCursor(int columns, const ScreenPlacement& at) {
  const std::uint8_t col = Peek(kBiosDataSeg, kBdaCursorPos);
  const std::uint8_t row = Peek(kBiosDataSeg, kBdaCursorPos + 1);
  const std::uint8_t start = Peek(kBiosDataSeg, kBdaCursorShape + 1);
  const std::uint8_t end = Peek(kBiosDataSeg, kBdaCursorShape);
  const bool hidden = (start & 0x20) != 0 || (start & 0x1F) > (end & 0x1F) || col >= columns ||
                      row < at.first_row || row >= at.first_row + at.rows;
  // A cursor parked in the top-right cell marks a screen without a text field.
  const bool parked = row == 0 && col == columns - 1;
  if (hidden || parked) {
    curs_set(0);
    return;
  }
  // A shape that starts in the upper lines is shown as the very visible cursor: start 0 with end 7
  // gives 2, the usual 6 with 7 gives 1.
  curs_set((start & 0x1F) <= 3 ? 2 : 1);
  move(at.top + row - at.first_row, at.left + col);
}

// The title row left out goes to the terminal's title, as far as the locale
// can write it.
void TerminalFrontEnd::ShowTitle(const std::string& cp437_title) {
  if (!titles_ || cp437_title.empty() || cp437_title == shown_title_) {
    return;
  }
  shown_title_ = cp437_title;
  std::string text = "\x1b]2;";
  for (const char c : cp437_title) {
    // Bytes outside printable ASCII become '?'; a BEL or Esc in the title would otherwise end the
    // sequence early.
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  text += '\a';
  // Pushed once, however often the title changes, so that a single pop brings back the user's own.
  if (!g_signals.title_pushed) {
    WriteRaw(kPushTitle);
    g_signals.title_pushed = 1;
  }
  WriteRaw(text);
}

// Brings the terminal up to date, dealing with a resume and a resize before anything is measured
// or drawn. The force flag matters only for the graphics notice; a text screen is compared cell by
// cell each time.
void TerminalFrontEnd::Present(bool force) {
  if (!active_) {
    return;
  }
  pacer_.Presented(HostTime());
  if (g_signals.resumed) {
    // The flag is cleared before the work, so a signal that comes during it is seen at the next
    // call.
    g_signals.resumed = 0;
    shown_title_.clear();
    clearok(curscr, TRUE);
    // OnSuspend showed the cursor without curses knowing; this brings curses' own record back in
    // line.
    curs_set(1);
  }
  if (g_signals.resized) {
    g_signals.resized = 0;
    struct winsize ws;
    // The size is asked of standard output, as curses' stream may be a pipe.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
      resize_term(ws.ws_row, ws.ws_col);
      clearok(curscr, TRUE);  // what the terminal kept of the old picture is unknown
    }
    dirty_ = true;
  }
  // Mouse reports are asked for once the program has used the mouse, and stay on until Restore.
  if (!mouse_reporting_ && !Machine().mouse.calls.empty()) {
    WriteRaw(kMouseOn);
    mouse_reporting_ = true;
    g_signals.mouse_on = 1;
  }
  const TextScreenView screen = TextScreen();
  if (screen.mode != shown_mode_) {
    shown_mode_ = screen.mode;
    dirty_ = true;
  }
  if (!screen.text) {
    // Without a placement Deliver ignores the mouse, and the next text screen is drawn in full.
    placement_.reset();
    too_small_ = false;
    if (dirty_ || force) {
      erase();
      const std::string text =
          "This screen is in a graphics mode; start the program with --window to see it.";
      const std::vector<std::string> lines = FitNotice(std::span(&text, 1), COLS, LINES);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        mvaddstr(static_cast<int>(i), 0, lines[i].c_str());
      }
      ShowScreen();
      dirty_ = false;
    }
    return;
  }
  const int columns = screen.columns;
  const int rows = screen.rows;
  const auto cells =
      Memory(FarPtr{screen.segment, 0}, static_cast<std::size_t>(columns * rows * 2));
  const std::optional<ScreenPlacement> placement = PlaceScreen(cells, columns, rows, LINES, COLS);
  const bool was_too_small = too_small_;
  too_small_ = !placement;
  if (!placement) {
    // The notice is drawn on entering this state or when something changed, not at each call.
    if (dirty_ || !was_too_small) {
      // One row less than the screen has, as the title row can be left out: 80x24 for an 80x25
      // screen.
      DrawNotice(std::to_string(columns) + "x" + std::to_string(rows - 1));
    }
    placement_.reset();
    dirty_ = false;
    return;
  }
  const bool full =
      dirty_ || placement != placement_ || shown_lines_ != LINES || shown_cols_ != COLS;
  DrawCells(cells, columns, *placement, full);
  placement_ = placement;
  shown_lines_ = LINES;
  shown_cols_ = COLS;
  dirty_ = false;
  if (placement->first_row > 0) {
    ShowTitle(TitleOfRow(cells.subspan(0, static_cast<std::size_t>(columns * 2))));
  }
  // The cursor is placed after the cells, because drawing them moves it.
  PlaceCursor(columns, *placement);
  ShowScreen();
}

void TerminalFrontEnd::Refresh() {
  if (!active_) {
    FlushConsole();  // before the screen is taken over, text goes out as it comes
    return;
  }
  if (pacer_.CheckAtSafePoint(HostTime())) {
    Present(false);
  }
}

void TerminalFrontEnd::Deliver(const Event& event) {
  if (event.kind != Event::Kind::Key) {
    if (!placement_) {
      return;  // nothing of the screen to point at
    }
    const TextScreenView screen = TextScreen();
    const int column = std::clamp(event.mouse.column - placement_->left, 0, screen.columns - 1);
    const int row =
        std::clamp(event.mouse.row - placement_->top + placement_->first_row, 0, screen.rows - 1);
    // Mouse positions count 8 units to a cell. With the screen at the left edge, top 0 and
    // first_row 1, a click at column 10, row 4 is PC row 5 and gives 80, 40.
    SetMousePosition(column * 8, row * 8);
    if (event.kind == Event::Kind::Wheel) {
      TurnWheel(event.notches);
    } else {
      SetMouseButtons(event.mouse.buttons);
    }
    return;
  }
  if (const std::uint16_t word = KeyWordOf(event.key);
      word != 0 && waiting_keys_.size() < kMostWaitingKeys) {
    waiting_keys_.push_back(word);
    FeedKeys();
  }
}

// Moves waiting keys into the keyboard buffer as far as it has room, while
// the user can see the screen they are typed at.
void TerminalFrontEnd::FeedKeys() {
  if (too_small_) {
    return;
  }
  // A key that PushKey refuses stays at the front, so the order of typing is kept.
  while (!waiting_keys_.empty() && PushKey(waiting_keys_.front())) {
    waiting_keys_.pop_front();
  }
}

// Waits up to timeout_ms for input, reads at most one buffer of it, and delivers the events it
// completes.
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
  // A hang-up is read as well, since the read returning 0 is what reports that the terminal is
  // gone.
  if (ready > 0 && (fd.revents & (POLLIN | POLLHUP)) != 0) {
    char bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
    } else if (n == 0) {
      NoteQuitSignal(SIGHUP);  // the terminal went away
    }
  } else if (ready == 0 && decoder_.Pending()) {
    // Only a wait that ran out counts as quiet; a poll interrupted by a signal returns -1 and
    // leaves the pending bytes alone.
    decoder_.Flush();
  }
  for (const Event& event : decoder_.Take()) {
    Deliver(event);
  }
}

void TerminalFrontEnd::Idle(Ticks until) {
  if (!started_) {
    // Console text held so far goes out before curses takes the screen over.
    FlushConsole();
    Start();
  }
  Present(true);
  ReadInput(PresentPacer::WaitMs(HostTime(), until));
  // Comes after ReadInput, which may itself have noted a hang-up.
  DeliverQuitSignal();
}

}  // namespace pc::terminal
