// The BIOS's own routines on their vectors, and its data area.
#include "platform/bios/bios.h"
#include "platform/machine/internal.h"
#include "platform/vectors.h"

namespace pc {
namespace {

// Where the BIOS's own routines sit in its ROM segment.
constexpr FarPtr kTimerEntry{0xF000, 0xE100};
constexpr FarPtr kVideoEntry{0xF000, 0xE110};
constexpr FarPtr kKeyboardEntry{0xF000, 0xE120};
// The mouse driver is resident in memory of its own.
constexpr FarPtr kMouseEntry{0xC800, 0x0010};
// DOS's own Ctrl-C handler, which ends the program.
constexpr FarPtr kCtrlCEntry{0x0070, 0x0010};

void EndOnCtrlC(Regs& /*regs*/) { RequestQuit(QuitReason::Signal, kBreakStatus); }

}  // namespace

std::uint8_t Bda(std::uint16_t off) { return Peek(kBiosDataSeg, off); }
void SetBda(std::uint16_t off, std::uint8_t value) { Poke(kBiosDataSeg, off, value); }

void InstallBiosServices() {
  SetVector(kTimerVector, InstallBiosService(kTimerEntry, TimerService));
  SetVector(kVideoVector, InstallBiosService(kVideoEntry, VideoService));
  SetVector(kKeyboardVector, InstallBiosService(kKeyboardEntry, KeyboardService));
  SetVector(kUserTickVector, kRomIret);
  SetVector(kCtrlCVector, InstallBiosService(kCtrlCEntry, EndOnCtrlC));
  if (Machine().config.mouse) {
    SetVector(kMouseVector, InstallBiosService(kMouseEntry, MouseService));
  } else {
    SetVector(kMouseVector, kRomIret);
  }
  SetVideoMode(Machine().config.adapter == Adapter::Mda ? 0x07 : 0x03);
}

}  // namespace pc
