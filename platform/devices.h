// Small models of the PC's devices, as deep as the programs need them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace pc {

// Interval timer (8253/8254): channel 0 drives interrupt 8, channel 2 the speaker.
struct Pit {
  struct Channel {
    std::uint8_t mode = 3;          // operating mode from the control word
    std::uint8_t access = 3;        // 1 low byte only, 2 high byte only, 3 low then high
    bool high_next = false;         // the next data byte is the high byte
    std::uint16_t pending = 0;      // low byte already written
    std::uint32_t divisor = 65536;  // 0 written means 65536
    std::uint32_t writes = 0;       // completed divisor loads, for tests
  };
  std::array<Channel, 3> channel{};
};

// Interrupt controller: only the in-service state of the timer's line is
// modelled. A handler acknowledges an interrupt by writing the end-of-interrupt
// command to the command port.
inline constexpr std::uint16_t kPicCommandPort = 0x20;
inline constexpr std::uint8_t kEndOfInterrupt = 0x20;
struct Pic {
  bool timer_in_service = false;
  std::uint32_t eoi_count = 0;
};

// Port 61h: bit 0 gates timer channel 2, bit 1 connects it to the speaker.
struct SpeakerGate {
  std::uint8_t value = 0;
};

// FM synthesiser (OPL2) at 388h/389h: register file and the timer status bits.
struct Fm {
  std::array<std::uint8_t, 256> reg{};
  std::uint8_t index = 0;
  std::uint8_t status = 0;  // bits 7 IRQ, 6 timer 1, 5 timer 2
  bool timer1_running = false;
  bool timer2_running = false;
  Ticks timer1_due = 0;
  Ticks timer2_due = 0;
  std::uint32_t status_reads = 0;
  std::uint32_t data_writes = 0;
};

// CRT controller registers (the colour adapter's at 3D4h/3D5h) and the status port.
struct Crtc {
  std::array<std::uint8_t, 32> reg{};
  std::uint8_t index = 0;
  std::uint32_t status_reads = 0;
};

// Host memory that starts as zero without being written, for the PC's
// megabyte and the EGA planes: a run pays for no page it never touches.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* const bytes = std::calloc(n, sizeof(T));
    if (bytes == nullptr) throw std::bad_alloc();
    return static_cast<T*>(bytes);
  }
  void deallocate(T* bytes, std::size_t) { std::free(bytes); }
  // Elements made without a value keep calloc's zero.
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};

// EGA sequencer and graphics controller with the four planes and their latches.
struct Ega {
  using Plane = std::array<std::uint8_t, 0x10000>;
  std::vector<Plane, ZeroedAllocator<Plane>> plane = std::vector<Plane, ZeroedAllocator<Plane>>(4);
  std::array<std::uint8_t, 8> seq{};  // index 2: map mask
  std::array<std::uint8_t, 16> gc{};  // 0 set/reset .. 8 bit mask
  std::uint8_t seq_index = 0;
  std::uint8_t gc_index = 0;
  std::array<std::uint8_t, 4> latch{};

  void ResetRegisters();
  std::uint8_t Read(std::uint16_t offset);
  void Write(std::uint16_t offset, std::uint8_t value);
};

// What the host's printer said about its last job, in the PC's character
// set: the file it went to when no destination was set and there is no
// printer command (empty otherwise), and the first line the job's command
// wrote to its standard error.
struct PrintJobNotes {
  std::string file;
  std::string message;
};
PrintJobNotes LastPrintJob();

}  // namespace pc
