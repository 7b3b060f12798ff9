// The port bus: routes IN and OUT to the device models.
#include <algorithm>

#include "platform/bios/bios.h"

namespace pc {
namespace {

constexpr std::uint8_t kFloatingBus = 0xFF;
// OPL2 timers count in steps of 80 and 320 microseconds.
constexpr Ticks kFmTimer1Step = kTimerClockHz * 80 / 1'000'000;
constexpr Ticks kFmTimer2Step = kTimerClockHz * 320 / 1'000'000;
constexpr std::uint8_t kFmStatusIrq = 0x80;
constexpr std::uint8_t kFmStatusTimer1 = 0x40;
constexpr std::uint8_t kFmStatusTimer2 = 0x20;
constexpr std::uint8_t kFmStatusFixedBits = 0x06;

bool ColourCrtc() {
  const Adapter a = Machine().config.adapter;
  return a == Adapter::Cga || a == Adapter::Ega || a == Adapter::Vga;
}

bool EgaClass() {
  const Adapter a = Machine().config.adapter;
  return a == Adapter::Ega || a == Adapter::Vga;
}

void PitControl(std::uint8_t value) {
  const int number = value >> 6;
  if (number == 3) {
    return;  // read-back command: counts are not latched here
  }
  const auto access = static_cast<std::uint8_t>(value >> 4 & 3);
  if (access == 0) {
    return;  // counter latch command
  }
  Pit::Channel& channel = Machine().pit.channel[number];
  channel.access = access;
  channel.mode = static_cast<std::uint8_t>(value >> 1 & 7);
  channel.high_next = access == 2;
}

void DivisorLoaded(int number) {
  Pit::Channel& channel = Machine().pit.channel[number];
  ++channel.writes;
  if (number == 0) {
    RescheduleTimer();
  } else if (number == 2) {
    EmitSound({.kind = SoundEvent::Kind::SpeakerDivisor,
               .a = static_cast<std::uint16_t>(channel.divisor & 0xFFFF)});
  }
}

void PitData(int number, std::uint8_t value) {
  Pit::Channel& channel = Machine().pit.channel[number];
  std::uint32_t divisor = 0;
  switch (channel.access) {
    case 1:
      divisor = value;
      break;
    case 2:
      divisor = std::uint32_t{value} << 8;
      break;
    default:
      if (!channel.high_next) {
        channel.pending = value;
        channel.high_next = true;
        return;
      }
      divisor = std::uint32_t{value} << 8 | channel.pending;
      channel.high_next = false;
      break;
  }
  channel.divisor = divisor == 0 ? 65536 : divisor;
  DivisorLoaded(number);
}

std::uint8_t PitRead(int number) {
  // The count of a channel running at its divisor since power-on.
  Pit::Channel& channel = Machine().pit.channel[number];
  const auto count = static_cast<std::uint32_t>(channel.divisor - Now() % channel.divisor);
  channel.high_next = !channel.high_next;
  return static_cast<std::uint8_t>(channel.high_next ? count : count >> 8);
}

void FmWrite(std::uint8_t value) {
  Fm& fm = Machine().fm;
  fm.reg[fm.index] = value;
  ++fm.data_writes;
  if (fm.index == 0x04) {
    if (value & 0x80) {
      fm.status = 0;
    } else {
      fm.timer1_running = (value & 0x01) != 0;
      fm.timer2_running = (value & 0x02) != 0;
      if (fm.timer1_running) {
        fm.timer1_due = Now() + (256 - fm.reg[0x02]) * kFmTimer1Step;
      }
      if (fm.timer2_running) {
        fm.timer2_due = Now() + (256 - fm.reg[0x03]) * kFmTimer2Step;
      }
    }
  }
  EmitSound({.kind = SoundEvent::Kind::FmRegister, .a = fm.index, .b = value});
}

std::uint8_t FmStatus() {
  Fm& fm = Machine().fm;
  ++fm.status_reads;
  const std::uint8_t control = fm.reg[0x04];
  if (fm.timer1_running && Now() >= fm.timer1_due && (control & 0x40) == 0) {
    fm.status |= kFmStatusIrq | kFmStatusTimer1;
  }
  if (fm.timer2_running && Now() >= fm.timer2_due && (control & 0x20) == 0) {
    fm.status |= kFmStatusIrq | kFmStatusTimer2;
  }
  return static_cast<std::uint8_t>(fm.status | kFmStatusFixedBits);
}

std::uint8_t RetraceStatus() {
  // Alternates so that code waiting for either edge of the retrace moves on.
  Crtc& crtc = Machine().crtc;
  const std::uint32_t n = crtc.status_reads++;
  return static_cast<std::uint8_t>((n & 1) | ((n >> 4 & 1) << 3));
}

}  // namespace

std::uint8_t In(std::uint16_t port) {
  SafePoint();
  MachineState& m = Machine();
  switch (port) {
    case 0x20:
      return m.pic.timer_in_service ? 0x01 : 0x00;
    case 0x40:
    case 0x41:
    case 0x42:
      return PitRead(port - 0x40);
    case 0x61:
      return m.speaker.value;
    case 0x388:
      return m.config.fm_card ? FmStatus() : kFloatingBus;
    case 0x3C5:
      return EgaClass() ? m.ega.seq[m.ega.seq_index & 7] : kFloatingBus;
    case 0x3CF:
      return EgaClass() ? m.ega.gc[m.ega.gc_index & 15] : kFloatingBus;
    case 0x3D4:
      return ColourCrtc() ? m.crtc.index : kFloatingBus;
    case 0x3D5:
      return ColourCrtc() ? m.crtc.reg[m.crtc.index & 31] : kFloatingBus;
    case 0x3DA:
      return ColourCrtc() ? RetraceStatus() : kFloatingBus;
    case 0x3BA:
      return m.config.adapter == Adapter::Mda ? RetraceStatus() : kFloatingBus;
    default:
      return kFloatingBus;
  }
}

void Out(std::uint16_t port, std::uint8_t value) {
  MachineState& m = Machine();
  switch (port) {
    case 0x20:
      if (value == 0x20) {
        m.pic.timer_in_service = false;
        ++m.pic.eoi_count;
      }
      break;
    case 0x40:
    case 0x41:
    case 0x42:
      PitData(port - 0x40, value);
      break;
    case 0x43:
      PitControl(value);
      break;
    case 0x61: {
      const bool changed = ((m.speaker.value ^ value) & 3) != 0;
      m.speaker.value = value;
      if (changed) {
        EmitSound(
            {.kind = SoundEvent::Kind::SpeakerGate, .a = static_cast<std::uint16_t>(value & 3)});
      }
      break;
    }
    case 0x388:
      if (m.config.fm_card) {
        m.fm.index = value;
      }
      break;
    case 0x389:
      if (m.config.fm_card) {
        FmWrite(value);
      }
      break;
    case 0x3C4:
      m.ega.seq_index = value;
      break;
    case 0x3C5:
      m.ega.seq[m.ega.seq_index & 7] = value;
      break;
    case 0x3CE:
      m.ega.gc_index = value;
      break;
    case 0x3CF:
      m.ega.gc[m.ega.gc_index & 15] = value;
      break;
    case 0x3D4:
      m.crtc.index = value;
      break;
    case 0x3D5:
      if (ColourCrtc()) {
        m.crtc.reg[m.crtc.index & 31] = value;
      }
      break;
    default:
      break;
  }
  SafePoint();
}

}  // namespace pc
