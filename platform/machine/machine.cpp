// The machine: memory, interrupt vectors and services, time, halting.
#include "platform/machine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/bios/bios.h"
#include "platform/bios/font.h"
#include "platform/dos.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"
#include "platform/vectors.h"

namespace pc {
namespace {

std::unique_ptr<MachineState> g_machine;

// Services of ours (BIOS, mouse driver, program handlers) live at fake code
// addresses; the byte there is what a program that inspects a vector sees.
constexpr std::uint16_t kHandlerSeg = 0x0E00;
constexpr std::uint8_t kOpcodeIret = 0xCF;
constexpr std::uint8_t kOpcodeFarJump = 0xEA;

constexpr std::uint32_t kEgaWindowStart = 0xA0000;
constexpr std::uint32_t kEgaWindowEnd = 0xB0000;

// Behind the host's clock by this much, an interactive machine that was
// stopped (for example suspended by the host) lets the host time go by
// instead of catching up on it.
constexpr Ticks kMaxCatchUp = 2 * kTimerClockHz;
constexpr Ticks kNsPerSecond = 1'000'000'000;

Ticks HostNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsEgaWindow(std::uint32_t linear) {
  return linear >= kEgaWindowStart && linear < kEgaWindowEnd && EgaClass();
}

FarPtr AddService(FarPtr at, Service service) {
  g_machine->memory[at.Linear()] = kOpcodeFarJump;
  g_machine->services[at.Linear()] = std::move(service);
  return at;
}

// Interval timer channel 0 at its power-on rate, and the BIOS data area.
void PowerOnBios() {
  MachineState& m = *g_machine;
  const auto font = Font8x8();
  std::copy_n(font.begin(), 128 * 8, m.memory.begin() + kRomFont.Linear());
  m.memory[kRomIret.Linear()] = kOpcodeIret;
  for (int n = 0; n < 256; ++n) {
    SetVector(static_cast<std::uint8_t>(n), FarPtr{});
  }
  InstallBiosServices();

  PokeW(kBiosDataSeg, kBdaKeyHead, kBdaKeyBufferStart);
  PokeW(kBiosDataSeg, kBdaKeyTail, kBdaKeyBufferStart);
  const auto ticks = static_cast<std::uint32_t>(std::uint64_t{m.config.seconds_of_day % 86400} *
                                                kTimerClockHz / 65536);
  PokeD(kBiosDataSeg, kBdaTickCount, ticks);
  m.next_timer = m.pit.channel[0].divisor;
}

}  // namespace

MachineState& Machine() { return *g_machine; }

bool EgaClass() {
  const Adapter a = g_machine->config.adapter;
  return a == Adapter::Ega || a == Adapter::Vga;
}

bool ColourAdapter() { return g_machine->config.adapter == Adapter::Cga || EgaClass(); }

void Reset(const Config& config) {
  g_machine = std::make_unique<MachineState>();
  g_machine->config = config;
  g_machine->mouse.installed = config.mouse;
  g_machine->ega.ResetRegisters();
  g_machine->real_epoch_ns = HostNowNs();
  dos::ResetFiles();
  InstallDevicePorts();
  PowerOnBios();
}

// --- Memory ------------------------------------------------------------------

std::uint8_t Peek(std::uint16_t seg, std::uint16_t off) {
  const std::uint32_t linear = FarPtr{seg, off}.Linear();
  if (IsEgaWindow(linear)) {
    return g_machine->ega.Read(static_cast<std::uint16_t>(linear - kEgaWindowStart));
  }
  return g_machine->memory[linear];
}

void Poke(std::uint16_t seg, std::uint16_t off, std::uint8_t value) {
  const std::uint32_t linear = FarPtr{seg, off}.Linear();
  if (IsEgaWindow(linear)) {
    g_machine->ega.Write(static_cast<std::uint16_t>(linear - kEgaWindowStart), value);
    return;
  }
  g_machine->memory[linear] = value;
}

std::uint16_t PeekW(std::uint16_t seg, std::uint16_t off) {
  return static_cast<std::uint16_t>(Peek(seg, off) | Peek(seg, static_cast<std::uint16_t>(off + 1))
                                                         << 8);
}

void PokeW(std::uint16_t seg, std::uint16_t off, std::uint16_t value) {
  Poke(seg, off, static_cast<std::uint8_t>(value));
  Poke(seg, static_cast<std::uint16_t>(off + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t PeekD(std::uint16_t seg, std::uint16_t off) {
  return PeekW(seg, off) | std::uint32_t{PeekW(seg, static_cast<std::uint16_t>(off + 2))} << 16;
}

void PokeD(std::uint16_t seg, std::uint16_t off, std::uint32_t value) {
  PokeW(seg, off, static_cast<std::uint16_t>(value));
  PokeW(seg, static_cast<std::uint16_t>(off + 2), static_cast<std::uint16_t>(value >> 16));
}

std::span<std::uint8_t> Memory(FarPtr at, std::size_t length) {
  const std::uint32_t linear = at.Linear();
  const std::size_t available = g_machine->memory.size() - linear;
  return std::span<std::uint8_t>(g_machine->memory).subspan(linear, std::min(length, available));
}

// --- Interrupts --------------------------------------------------------------

FarPtr GetVector(std::uint8_t number) {
  const auto off = static_cast<std::uint16_t>(number * 4);
  return FarPtr{PeekW(0, static_cast<std::uint16_t>(off + 2)), PeekW(0, off)};
}

void SetVector(std::uint8_t number, FarPtr handler) {
  const auto off = static_cast<std::uint16_t>(number * 4);
  PokeW(0, off, handler.off);
  PokeW(0, static_cast<std::uint16_t>(off + 2), handler.seg);
}

FarPtr InstallHandler(Service handler) {
  MachineState& m = *g_machine;
  const FarPtr at{kHandlerSeg, m.next_handler_off};
  m.next_handler_off = static_cast<std::uint16_t>(m.next_handler_off + 16);
  return AddService(at, std::move(handler));
}

FarPtr InstallBiosService(FarPtr at, Service service) { return AddService(at, std::move(service)); }

void CallHandler(FarPtr handler, Regs& regs) {
  if (handler.IsNull()) {
    return;
  }
  MachineState& m = *g_machine;
  const auto found = m.services.find(handler.Linear());
  if (found == m.services.end()) {
    return;  // an IRET or code we do not know: nothing happens
  }
  // The service may replace itself (a handler restoring its predecessor), so
  // it runs from a copy.
  const Service service = found->second;
  const bool was_enabled = m.interrupts_enabled;
  service(regs);
  m.interrupts_enabled = was_enabled;
}

void Interrupt(std::uint8_t number, Regs& regs) {
  SafePoint();
  CallHandler(GetVector(number), regs);
}

void EnableInterrupts() { g_machine->interrupts_enabled = true; }
bool InterruptsEnabled() { return g_machine->interrupts_enabled; }

InterruptsOff::InterruptsOff() : was_enabled_(g_machine->interrupts_enabled) {
  g_machine->interrupts_enabled = false;
}

InterruptsOff::~InterruptsOff() {
  g_machine->interrupts_enabled = was_enabled_;
  if (was_enabled_) {
    SafePoint();
  }
}

// --- Time --------------------------------------------------------------------

Ticks Now() {
  const MachineState& m = *g_machine;
  return m.stamp >= 0 ? m.stamp : m.virtual_now;
}

Ticks HostTime() {
  const MachineState& m = *g_machine;
  if (m.config.time == TimeMode::Virtual) {
    return m.virtual_now;
  }
  const Ticks ns = (m.held_at_ns >= 0 ? m.held_at_ns : HostNowNs()) - m.real_epoch_ns;
  // In two parts, so that a long run does not overflow.
  const Ticks ticks =
      ns / kNsPerSecond * kTimerClockHz + ns % kNsPerSecond * kTimerClockHz / kNsPerSecond;
  return m.real_base + ticks * m.clock_rate;
}

void SetClockRate(int rate) {
  MachineState& m = *g_machine;
  if (rate == m.clock_rate) {
    return;
  }
  // The host time reached so far stays; from here it runs at the new rate.
  m.real_base = HostTime();
  m.real_epoch_ns = m.held_at_ns >= 0 ? m.held_at_ns : HostNowNs();
  m.clock_rate = rate;
}

void HoldClock(bool held) {
  MachineState& m = *g_machine;
  if (held == (m.held_at_ns >= 0)) {
    return;
  }
  if (held) {
    m.held_at_ns = HostNowNs();
  } else {
    m.real_epoch_ns += HostNowNs() - m.held_at_ns;
    m.held_at_ns = -1;
  }
}

void AdvanceVirtualTime(Ticks to) {
  MachineState& m = *g_machine;
  m.virtual_now = std::max(m.virtual_now, to);
}

Ticks TimerPeriod() { return g_machine->pit.channel[0].divisor; }

void RescheduleTimer() {
  MachineState& m = *g_machine;
  m.next_timer = Now() + TimerPeriod();
}

void SafePoint() {
  MachineState& m = *g_machine;
  if (m.stamp >= 0) {
    return;  // already inside a timer interrupt
  }
  while (m.interrupts_enabled && !m.pic.timer_in_service && Now() >= m.next_timer) {
    const Ticks at = m.next_timer;
    m.next_timer += TimerPeriod();
    m.stamp = at;
    m.pic.timer_in_service = true;
    m.interrupts_enabled = false;
    ++m.timer_interrupts;
    Regs regs;
    CallHandler(GetVector(8), regs);
    m.interrupts_enabled = true;
    m.stamp = -1;
  }
  if (m.front_end != nullptr) {
    m.front_end->Refresh();
  }
}

namespace {

// Sleeps until the host's clock reaches `moment`, a timer period at most.
void SleepUntilHost(Ticks moment) {
  const MachineState& m = *g_machine;
  const Ticks left = moment - HostTime();
  if (left > 0) {
    const Ticks rate = std::max(m.clock_rate, 1);
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(left, TimerPeriod()) *
                                                         kNsPerSecond / kTimerClockHz / rate));
  }
}

// A halt in real time has one of two outcomes, as a halt of a scripted run
// does: the front end hands input over at the halt's moment, and time stays;
// or nothing comes until the host's clock reaches `until`, and time moves on
// to it. A recording of the inputs and their moments therefore says all a
// replay needs. A front end that moves time itself (a replay) ends the wait.
void IdleInRealTime(Ticks until) {
  MachineState& m = *g_machine;
  if (HostTime() - m.virtual_now > kMaxCatchUp) {
    m.real_base -= HostTime() - m.virtual_now;
  }
  const std::uint64_t inputs = m.inputs_taken;
  const Ticks now = m.virtual_now;
  for (;;) {
    m.front_end->Idle(until);
    if (m.inputs_taken != inputs || m.virtual_now != now) {
      return;
    }
    if (HostTime() >= until) {
      AdvanceVirtualTime(until);
      return;
    }
  }
}

}  // namespace

void Halt() {
  SafePoint();
  MachineState& m = *g_machine;
  // When the timer interrupt cannot come (interrupts off, or the last one not
  // acknowledged), waiting still lets time pass, a timer period at a time.
  Ticks until = m.next_timer;
  if (until <= Now()) {
    until = Now() + TimerPeriod();
  }
  ++m.halts;
  // Input while halted is the host's, also within a quit handler's own wait.
  const bool answering = std::exchange(m.answering_host, false);
  if (m.front_end != nullptr) {
    if (m.config.time == TimeMode::Real) {
      IdleInRealTime(until);
    } else {
      m.front_end->Idle(until);
    }
  } else {
    // No front end (unit tests): time simply moves on to the next interrupt.
    AdvanceVirtualTime(until);
  }
  m.answering_host = answering;
  SafePoint();
}

void BusyWait(Ticks duration) {
  MachineState& m = *g_machine;
  const Ticks end = Now() + duration;
  while (m.next_timer <= end && m.interrupts_enabled && !m.pic.timer_in_service && m.stamp < 0) {
    AdvanceVirtualTime(m.next_timer);
    SafePoint();
  }
  AdvanceVirtualTime(end);
  SafePoint();
  // Real time: the wait lasts on the host as well, once program time is there.
  if (m.config.time == TimeMode::Real) {
    while (HostTime() < end && m.clock_rate > 0) {
      SleepUntilHost(end);
    }
  }
}

// --- Sound, front end, console -----------------------------------------------

void SetSoundListener(SoundListener listener) { g_machine->sound_listener = std::move(listener); }

void EmitSound(SoundEvent event) {
  MachineState& m = *g_machine;
  if (m.sound_listener) {
    event.at = Now();
    m.sound_listener(event);
  }
}

void SetFrontEnd(FrontEnd* front_end) { g_machine->front_end = front_end; }

void SetQuitHandler(QuitHandler handler) { g_machine->quit_handler = std::move(handler); }

namespace {

// While the program answers a request of the host (to quit, Ctrl-C), what it
// does (a key it puts in its own buffer, its own quit) is its own doing.
class AnsweringHost {
 public:
  AnsweringHost() : was_(std::exchange(g_machine->answering_host, true)) {}
  ~AnsweringHost() { g_machine->answering_host = was_; }
  AnsweringHost(const AnsweringHost&) = delete;
  AnsweringHost& operator=(const AnsweringHost&) = delete;

 private:
  bool was_;
};

}  // namespace

bool HandOver(HostInput input) {
  MachineState& m = *g_machine;
  if (m.answering_host) {
    return true;
  }
  input.at = Now();
  input.halt = m.halts;
  if (m.input_listener && !m.input_listener(input)) {
    return false;
  }
  ++m.inputs_taken;
  return true;
}

void SetInputListener(InputListener listener) { g_machine->input_listener = std::move(listener); }

void RequestQuit(QuitReason reason, int status) {
  if (!HandOver({.kind = HostInput::Kind::Quit, .a = reason == QuitReason::Signal, .b = status})) {
    return;
  }
  const AnsweringHost answering;
  if (g_machine->quit_handler) {
    g_machine->quit_handler(reason, status);
    return;
  }
  dos::Exit(status);
}

void ConsoleWrite(std::string_view text) {
  g_machine->console.append(text);
  BiosTeletype(text);
}

std::string TakeConsole() { return std::exchange(g_machine->console, std::string()); }

void RequestBreak() {
  if (!HandOver({.kind = HostInput::Kind::Break})) {
    return;
  }
  const AnsweringHost answering;
  Regs regs{};
  Interrupt(kCtrlCVector, regs);
}

void ErrorWrite(std::string_view text) { g_machine->errors.append(text); }

std::string TakeErrors() { return std::exchange(g_machine->errors, std::string()); }

void SetConsoleDrain(ConsoleDrain drain) { g_machine->console_drain = std::move(drain); }

bool DrainConsole() { return !g_machine->console_drain || g_machine->console_drain(); }

}  // namespace pc
