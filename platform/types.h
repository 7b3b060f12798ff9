// Basic types of the stand-in PC: time, far pointers, registers.
#pragma once

#include <cstdint>

namespace pc {

// Emulated time, counted in periods of the interval timer's input clock.
using Ticks = std::int64_t;
inline constexpr Ticks kTimerClockHz = 1193182;

// Multiplies before dividing to keep the fraction until the end: 10 ms is 11931 ticks, while ten
// times the 1193 of 1 ms is 11930.
constexpr Ticks MillisecondsToTicks(std::int64_t ms) { return ms * kTimerClockHz / 1000; }

// A real-mode address; linear = segment * 16 + offset, wrapping at 1 MiB.
struct FarPtr {
  std::uint16_t seg = 0;
  std::uint16_t off = 0;
  // The segment is widened before the shift so its top bits survive. FFFF:0010 sums to 0x100000
  // and wraps to 0.
  constexpr std::uint32_t Linear() const { return ((std::uint32_t{seg} << 4) + off) & 0xFFFFFu; }
  // Tests the parts, not the linear address: FFFF:0010 is not null though it wraps to 0.
  constexpr bool IsNull() const { return seg == 0 && off == 0; }
  // Compares segment and offset, so 1234:0005 and 1000:2345 differ although both are linear
  // 0x12345.
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Bit 6 of the x86 flags register.
inline constexpr std::uint16_t kFlagZero = 0x0040;

// The registers an interrupt service sees and returns.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  std::uint16_t flags = 0;

  static constexpr std::uint8_t Lo(std::uint16_t w) { return static_cast<std::uint8_t>(w); }
  static constexpr std::uint8_t Hi(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
  static constexpr std::uint16_t Word(std::uint8_t hi, std::uint8_t lo) {
    return static_cast<std::uint16_t>(hi << 8 | lo);
  }
  constexpr std::uint8_t al() const { return Lo(ax); }
  constexpr std::uint8_t ah() const { return Hi(ax); }
  constexpr std::uint8_t bl() const { return Lo(bx); }
  constexpr std::uint8_t bh() const { return Hi(bx); }
  constexpr std::uint8_t cl() const { return Lo(cx); }
  constexpr std::uint8_t ch() const { return Hi(cx); }
  constexpr std::uint8_t dl() const { return Lo(dx); }
  constexpr std::uint8_t dh() const { return Hi(dx); }
  // Each byte setter rebuilds the word around the other half: with ax 0x1234, set_al(0xFF) leaves
  // 0x12FF.
  constexpr void set_al(std::uint8_t v) { ax = Word(ah(), v); }
  constexpr void set_ah(std::uint8_t v) { ax = Word(v, al()); }
  constexpr void set_bl(std::uint8_t v) { bx = Word(bh(), v); }
  constexpr void set_bh(std::uint8_t v) { bx = Word(v, bl()); }
  constexpr void set_cl(std::uint8_t v) { cx = Word(ch(), v); }
  constexpr void set_ch(std::uint8_t v) { cx = Word(v, cl()); }
  constexpr void set_dl(std::uint8_t v) { dx = Word(dh(), v); }
  constexpr void set_dh(std::uint8_t v) { dx = Word(v, dl()); }
  constexpr bool zf() const { return (flags & kFlagZero) != 0; }
  // Touches only the zero flag; the other bits of `flags` keep their values.
  constexpr void set_zf(bool v) { flags = v ? (flags | kFlagZero) : (flags & ~kFlagZero); }
};

}  // namespace pc
