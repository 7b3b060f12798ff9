// The FM synthesiser at 388h/389h: its registers and the status of its two timers.
#include "platform/devices/ports.h"
#include "platform/machine/internal.h"
#include "platform/machine/port_bus.h"

namespace pc {
namespace {

constexpr std::uint16_t kFmIndex = 0x388;  // also the status port
constexpr std::uint16_t kFmData = 0x389;
// OPL2 timers count in steps of 80 and 320 microseconds.
constexpr Ticks kFmTimer1Step = kTimerClockHz * 80 / 1'000'000;
constexpr Ticks kFmTimer2Step = kTimerClockHz * 320 / 1'000'000;
constexpr std::uint8_t kFmStatusIrq = 0x80;
constexpr std::uint8_t kFmStatusTimer1 = 0x40;
constexpr std::uint8_t kFmStatusTimer2 = 0x20;
constexpr std::uint8_t kFmStatusFixedBits = 0x06;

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

// Without a card nothing answers, but the ports stay where a program probes them.
std::uint8_t StatusRead(std::uint16_t) {
  return Machine().config.fm_card ? FmStatus() : kFloatingBus;
}

void IndexWrite(std::uint16_t, std::uint8_t value) {
  if (Machine().config.fm_card) {
    Machine().fm.index = value;
  }
}

void DataWrite(std::uint16_t, std::uint8_t value) {
  if (Machine().config.fm_card) {
    FmWrite(value);
  }
}

}  // namespace

void InstallFmPorts() {
  InstallPort(kFmIndex, StatusRead, IndexWrite);
  InstallPort(kFmData, nullptr, DataWrite);
}

}  // namespace pc
