// Detection of the host shell on interrupt 60h and its settings block.
#include "shell/host_shell.h"

#include <array>
#include <cstddef>

#include "platform/machine.h"
#include "platform/vectors.h"

namespace shell {
namespace {

constexpr std::uint8_t kFunctionBlock = 0;
constexpr std::uint8_t kFunctionSignature = 2;
constexpr std::array<std::uint8_t, 9> kSignature{'D', 'r', 'a', 'v', 'L', 'u', 'n', 'd', 0};
// Nine bytes take in the closing zero; eight stop before it, so a longer name with the same
// beginning also matches.
constexpr std::size_t kGameCompare = 9;
constexpr std::size_t kCalcCompare = 8;

constexpr std::uint8_t kCardTypeMask = 0x0F;
constexpr std::uint8_t kDefaultCalcByte2 = 0xA0;
constexpr std::uint8_t kPreparedByte4 = 4;

struct ShellState {
  bool present = false;
  pc::FarPtr block;  // valid while present
};

ShellState g_shell;

// The answer is a far pointer in ES:BX.
pc::FarPtr CallShell(std::uint8_t function) {
  pc::Regs regs;
  regs.ax = pc::Regs::Word(function, 0);
  pc::Interrupt(pc::kShellVector, regs);
  return pc::FarPtr{regs.es, regs.bx};
}

// The offset wraps within the segment: FFFEh plus index 6 is 0004h. Callers check first that a
// shell is present.
std::uint8_t BlockByte(std::uint16_t index) {
  return pc::Peek(g_shell.block.seg, static_cast<std::uint16_t>(g_shell.block.off + index));
}

void SetBlockByte(std::uint16_t index, std::uint8_t value) {
  pc::Poke(g_shell.block.seg, static_cast<std::uint16_t>(g_shell.block.off + index), value);
}

// Clears the old result first, so each failing path leaves the shell absent. The null test must
// come before CallShell, which goes through that vector, and the block is asked for only after the
// signature matches.
bool Detect(std::size_t compare) {
  ResetShell();
  if (pc::GetVector(pc::kShellVector).IsNull()) {
    return false;
  }
  const pc::FarPtr signature = CallShell(kFunctionSignature);
  for (std::size_t i = 0; i < compare; ++i) {
    if (pc::Peek(signature.seg, static_cast<std::uint16_t>(signature.off + i)) != kSignature[i]) {
      return false;
    }
  }
  g_shell.block = CallShell(kFunctionBlock);
  g_shell.present = true;
  return true;
}

// False without a shell, so sound and mouse are then allowed.
bool FlagSet(std::uint8_t flag) { return g_shell.present && (BlockByte(kBlockFlags) & flag) != 0; }

}  // namespace

void ResetShell() { g_shell = {}; }

bool ShellDetect() { return Detect(kGameCompare); }
bool ShellPresent() { return g_shell.present; }

// The mask drops the high bits: the calculator's default A0h reads as card type 0.
std::uint8_t ShellCardType() {
  return g_shell.present ? static_cast<std::uint8_t>(BlockByte(kBlockCardType) & kCardTypeMask) : 0;
}

bool ShellSoundAllowed() { return !FlagSet(kFlagSoundOff); }
bool ShellMouseAllowed() { return !FlagSet(kFlagMouseOff); }

bool ShellDetectAndPrepare() {
  if (!Detect(kCalcCompare)) {
    return false;
  }
  const std::uint8_t flags = BlockByte(kBlockFlags);
  // The flag makes the preparation happen once for a block; a later detection leaves its bytes
  // alone. The other flags are kept: 02h becomes 12h.
  if ((flags & kFlagPrepared) == 0) {
    SetBlockByte(kBlockFlags, static_cast<std::uint8_t>(flags | kFlagPrepared));
    SetBlockByte(kBlockCalcByte3, 0);
    // The whole byte is tested, not just the card type bits.
    if (BlockByte(kBlockCardType) == 0) {
      SetBlockByte(kBlockCardType, kDefaultCalcByte2);
    }
    SetBlockByte(kBlockCalcByte4, kPreparedByte4);
  }
  return true;
}

bool ShellMouseOff() { return FlagSet(kFlagMouseOff); }

}  // namespace shell
