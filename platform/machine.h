// The stand-in PC: memory, ports, interrupts, time and halt.
//
// One machine exists per process. Everything a program expects of the PC is
// reached through these functions; the state stays readable for tests through
// pc::Machine(). A test starts from a fresh machine with pc::Reset().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/devices.h"
#include "platform/mouse.h"
#include "platform/types.h"

namespace pc {

enum class Adapter : std::uint8_t { None, Mda, Cga, Ega, Vga };
enum class TimeMode : std::uint8_t { Virtual, Real };

struct Config {
  Adapter adapter = Adapter::Vga;
  bool mouse = true;    // a mouse driver is installed on interrupt 33h
  bool fm_card = true;  // an FM synthesiser answers at 388h
  TimeMode time = TimeMode::Virtual;
  std::uint32_t seconds_of_day = 0;  // time of day at power-on
};

// An interrupt service or handler of ours, reached through a vector.
using Service = std::function<void(Regs&)>;

// How the machine waits: implemented by the front ends.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The program halted. Return after input arrived or, at the latest, when
  // the host's clock (HostTime()) reaches `until`, the next timer interrupt;
  // input goes to the program only from here. In real time the machine calls
  // again until one of the two happened.
  virtual void Idle(Ticks until) = 0;
  // Called at safe points; a front end presents changed video memory here.
  virtual void Refresh() {}
};

// A sound-relevant port write, stamped with its emulated time.
struct SoundEvent {
  enum class Kind : std::uint8_t { SpeakerGate, SpeakerDivisor, FmRegister };
  Ticks at = 0;
  Kind kind = Kind::SpeakerGate;
  std::uint16_t a = 0;  // gate bits, divisor (0 = 65536) or FM register
  std::uint8_t b = 0;   // FM value
};
using SoundListener = std::function<void(const SoundEvent&)>;

// Input the host hands the program, as a listener sees it: each comes while
// the program is halted, at the moment `at` of halt number `halt`.
struct HostInput {
  enum class Kind : std::uint8_t { Key, Shift, Mouse, Buttons, Quit, Break };
  Kind kind = Kind::Key;
  std::int32_t a = 0;  // key word, shift flags, x, buttons; Quit: 1 for a signal
  std::int32_t b = 0;  // y; Quit: the status
  Ticks at = 0;
  std::uint64_t halt = 0;
};
// Sees each input before the program does; false keeps it from the program.
using InputListener = std::function<bool(const HostInput&)>;

// The host asks the program to end: the window was closed, or a signal came
// (SIGTERM, SIGHUP, or Ctrl-C that DOS's own Ctrl-C handler passes on) with
// nobody to ask. `status` is what the host expects then: 128 + the signal's
// number, 0 for a closed window.
enum class QuitReason : std::uint8_t { Close, Signal };
using QuitHandler = std::function<void(QuitReason, int status)>;

// The host's end of the console: hands the text waiting to the host's streams
// and tells whether they took it.
using ConsoleDrain = std::function<bool()>;

// Fixed addresses of the BIOS data area and ROM.
inline constexpr std::uint16_t kBiosDataSeg = 0x0040;
inline constexpr std::uint16_t kBdaShiftFlags = 0x17;
inline constexpr std::uint16_t kBdaKeyHead = 0x1A;
inline constexpr std::uint16_t kBdaKeyTail = 0x1C;
inline constexpr std::uint16_t kBdaKeyBufferStart = 0x1E;
inline constexpr std::uint16_t kBdaKeyBufferEnd = 0x3E;
inline constexpr std::uint16_t kBdaVideoMode = 0x49;
inline constexpr std::uint16_t kBdaColumns = 0x4A;
inline constexpr std::uint16_t kBdaPageSize = 0x4C;
inline constexpr std::uint16_t kBdaCursorPos = 0x50;
inline constexpr std::uint16_t kBdaCursorShape = 0x60;
inline constexpr std::uint16_t kBdaActivePage = 0x62;
inline constexpr std::uint16_t kBdaCrtcBase = 0x63;
inline constexpr std::uint16_t kBdaTickCount = 0x6C;
inline constexpr std::uint16_t kBdaMidnight = 0x70;
inline constexpr std::uint16_t kBdaRowsMinusOne = 0x84;
inline constexpr std::uint16_t kBdaCharHeight = 0x85;
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
inline constexpr FarPtr kRomFont{0xF000, 0xFA6E};
inline constexpr FarPtr kRomIret{0xF000, 0xFF53};

struct MachineState {
  Config config;
  std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> memory =
      std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>(0x100000);
  Pit pit;
  Pic pic;
  SpeakerGate speaker;
  Fm fm;
  Crtc crtc;
  Ega ega;
  MouseDriver mouse;

  bool interrupts_enabled = true;
  Ticks virtual_now = 0;    // the clock, in virtual and in real time
  Ticks real_epoch_ns = 0;  // host monotonic time at power-on, in real time
  Ticks real_base = 0;      // HostTime() at the epoch
  int clock_rate = 1;       // program time per host time, in real time
  Ticks held_at_ns = -1;    // host monotonic time the clock was held at, or -1
  Ticks stamp = -1;         // scheduled time of the interrupt being delivered
  Ticks next_timer = 0;     // scheduled time of the next timer interrupt
  std::uint64_t timer_interrupts = 0;
  std::uint64_t halts = 0;         // halts so far: the moments input comes at
  std::uint64_t inputs_taken = 0;  // host inputs the program was handed
  bool answering_host = false;     // the program answers a quit or Ctrl-C
  InputListener input_listener;

  std::unordered_map<std::uint32_t, Service> services;  // by linear address
  std::uint16_t next_handler_off = 0;
  FrontEnd* front_end = nullptr;
  SoundListener sound_listener;
  QuitHandler quit_handler;
  std::string console;  // text written to the console, not yet taken by the host
  std::string errors;   // text for the host's standard error, not yet taken
  ConsoleDrain console_drain;
};

// The machine; valid after the first Reset().
MachineState& Machine();
// Power on a fresh machine with the BIOS services installed.
void Reset(const Config& config = {});

// --- The text screen ---------------------------------------------------------
// Where the text of the current mode is and how large it is, as the BIOS data
// area says: every part that shows or writes the text screen asks here.
struct TextScreenView {
  std::uint8_t mode = 0;      // the video mode
  bool text = false;          // it is a text mode
  std::uint16_t segment = 0;  // B800h, or B000h in mode 7
  int columns = 0;
  int rows = 0;
};
TextScreenView TextScreen();

// --- Memory ----------------------------------------------------------------
std::uint8_t Peek(std::uint16_t seg, std::uint16_t off);
void Poke(std::uint16_t seg, std::uint16_t off, std::uint8_t value);
std::uint16_t PeekW(std::uint16_t seg, std::uint16_t off);
void PokeW(std::uint16_t seg, std::uint16_t off, std::uint16_t value);
std::uint32_t PeekD(std::uint16_t seg, std::uint16_t off);
void PokeD(std::uint16_t seg, std::uint16_t off, std::uint32_t value);
// Plain memory (not the EGA window at A000h) as a span, for block copies.
std::span<std::uint8_t> Memory(FarPtr at, std::size_t length);

// --- Ports -----------------------------------------------------------------
std::uint8_t In(std::uint16_t port);
void Out(std::uint16_t port, std::uint8_t value);

// --- Interrupts ------------------------------------------------------------
FarPtr GetVector(std::uint8_t number);
void SetVector(std::uint8_t number, FarPtr handler);
// Gives a handler of ours an address in program memory, for SetVector.
FarPtr InstallHandler(Service handler);
// INT number.
void Interrupt(std::uint8_t number, Regs& regs);
// Calls the handler at an address as an interrupt (flags pushed), as a
// handler does when it chains to the one it replaced. Null and IRET return.
void CallHandler(FarPtr handler, Regs& regs);

void EnableInterrupts();
bool InterruptsEnabled();
// "Interrupts disabled" for a scope; restores the earlier state.
class InterruptsOff {
 public:
  InterruptsOff();
  ~InterruptsOff();
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  bool was_enabled_;
};

// A safe point: delivers the timer interrupts that are due.
void SafePoint();
// Waits for the next interrupt or input event, without using the host's CPU.
void Halt();
// A short busy wait of the program (hardware settling times): emulated time
// passes, interrupts are delivered on their schedule.
void BusyWait(Ticks duration);

// --- Time --------------------------------------------------------------------
// Emulated time; during a timer interrupt, the time it was scheduled for. It
// moves only where the program waits (Halt, BusyWait), in real time as well
// as in virtual time, so that a run is decided by its input and the moments
// that input came at.
Ticks Now();
// The emulated moment the host's clock has reached: real time waits for it,
// front ends pace their presents by it. In virtual time it is Now().
Ticks HostTime();
// Host side, real time: program time per host time (a replay watched faster);
// 0 stops the clock.
void SetClockRate(int rate);
// Headless front end: moves virtual time forward to `to`.
void AdvanceVirtualTime(Ticks to);
// Interval of the timer interrupt programmed into channel 0.
Ticks TimerPeriod();
// Host side: stops emulated time while the user holds the program (the Pause
// key, a window put aside) and lets it go on from where it stopped.
void HoldClock(bool held);

// --- Sound -----------------------------------------------------------------
void SetSoundListener(SoundListener listener);

// --- Front end ---------------------------------------------------------------
void SetFrontEnd(FrontEnd* front_end);

// --- Host input ------------------------------------------------------------
// The calls below, and RequestQuit and RequestBreak, are the host's input.
void SetInputListener(InputListener listener);

// --- Keyboard (host side) --------------------------------------------------
// Puts a key word into the BIOS keyboard buffer; false when it is full (15 keys).
bool PushKey(std::uint16_t key_word);
void SetShiftFlags(std::uint8_t flags);
bool KeyBufferEmpty();

// --- Quitting ----------------------------------------------------------------
// A program that has its own way out (saving, a prompt) installs it here.
void SetQuitHandler(QuitHandler handler);
// Runs the program's quit handler; without one the program ends with `status`.
void RequestQuit(QuitReason reason, int status);
// The host's Ctrl-C (SIGINT) as DOS raised it: interrupt 23h. DOS's own
// handler there asks to quit with the status of a run ended by SIGINT; a
// program that installs its own decides itself.
void RequestBreak();
inline constexpr int kBreakStatus = 130;

// --- Characters -------------------------------------------------------------
// The character a code of code page 437 shows on the screen. Code 00h shows as
// a blank, the codes 01h-1Fh and 7Fh as their glyphs (smileys, arrows, the
// house).
char32_t Cp437ToUnicode(std::uint8_t code);

// --- Console ----------------------------------------------------------------
// DOS standard output: written to the text screen by BIOS teletype and kept
// for the host's standard output.
void ConsoleWrite(std::string_view text);
// Takes what was written to the console since the last call.
std::string TakeConsole();
// DOS standard error: kept for the host's standard error, which gets it when
// the program has ended and the terminal is the host's again.
void ErrorWrite(std::string_view text);
std::string TakeErrors();
// The runner connects the host's end of the console.
void SetConsoleDrain(ConsoleDrain drain);
// Hands the console's standard output to the host now; true when there is no
// host.
bool DrainConsole();

}  // namespace pc
