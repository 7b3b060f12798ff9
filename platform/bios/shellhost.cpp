// The host shell's stand-in on interrupt 60h, backed by a settings file.
#include "platform/bios/shellhost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos/unique_fd.h"
#include "platform/machine.h"

namespace pc {
namespace {

// Loads a settings file into the PC's memory at start, gives the program the addresses through an
// interrupt handler, and later writes the block back. InstallShellStandIn must run first, since it
// sets the path that SyncShellBlock needs to do anything. The program changes the block in memory
// directly; g_shell.written keeps the bytes last known to be in the file, and comparing the two
// decides whether a write is due.
constexpr std::string_view kEnvironment = "VISTREL_SHELL";
constexpr std::array<std::uint8_t, kShellSignatureSize> kSignature{'D', 'r', 'a', 'v', 'L',
                                                                   'u', 'n', 'd', 0};
constexpr std::uint8_t kFunctionBlock = 0;
constexpr std::uint8_t kFunctionSignature = 2;

using Block = std::array<std::uint8_t, kShellBlockSize>;

struct ShellHostState {
  std::string path;  // empty: no shell
  Block written{};   // the block as the file holds it
};
ShellHostState g_shell;

void ShellService(Regs& regs) {
  FarPtr answer;
  if (regs.ah() == kFunctionSignature) {
    answer = kShellSignature;
  } else if (regs.ah() == kFunctionBlock) {
    answer = kShellBlock;
  } else {
    // An unknown function returns with ES:BX as the caller had it.
    return;
  }
  regs.es = answer.seg;
  regs.bx = answer.off;
}

// The settings file opened without waiting: a FIFO or a device would block
// a plain open or read, and is no settings file anyway.
dos::UniqueFd OpenSettings(const std::string& path, int flags) {
  dos::UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  // The type is checked on the open descriptor, not on the path, so the file tested is the very
  // one read or written later.
  if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
    return {};
  }
  return fd;
}

Block BlockInMemory() {
  Block block{};
  const auto memory = Memory(kShellBlock, kShellBlockSize);
  std::copy(memory.begin(), memory.end(), block.begin());
  return block;
}

}  // namespace

void InstallShellStandIn(std::string_view started_in) {
  // Cleared before any early return, so a failed start leaves the path empty and SyncShellBlock
  // idle.
  g_shell = ShellHostState{};
  const char* named = std::getenv(std::string(kEnvironment).c_str());
  if (named == nullptr || *named == '\0') {
    return;
  }
  std::string path = named;
  // An empty name has already returned, so front() has a character to look at. "shell.cfg" started
  // in "/games" becomes "/games/shell.cfg".
  if (path.front() != '/' && !started_in.empty()) {
    path = std::string(started_in) + (started_in.back() == '/' ? "" : "/") + path;
  }
  const dos::UniqueFd fd = OpenSettings(path, O_RDONLY);
  std::array<std::uint8_t, kShellSignatureSize + kShellBlockSize> contents{};
  // A file under 9 + 16 = 25 bytes gives a short read and is refused; bytes after the 25th are
  // ignored.
  if (!fd.valid() ||
      ::pread(fd.get(), contents.data(), contents.size(), 0) !=
          static_cast<ssize_t>(contents.size()) ||
      !std::equal(kSignature.begin(), kSignature.end(), contents.begin())) {
    return;
  }
  std::copy(kSignature.begin(), kSignature.end(),
            Memory(kShellSignature, kShellSignatureSize).begin());
  std::copy_n(contents.begin() + kShellSignatureSize, kShellBlockSize,
              Memory(kShellBlock, kShellBlockSize).begin());
  g_shell.path = path;
  g_shell.written = BlockInMemory();
  SetVector(kShellVector, InstallHandler(ShellService));
}

void SyncShellBlock() {
  if (g_shell.path.empty()) {
    return;
  }
  const Block now = BlockInMemory();
  if (now == g_shell.written) {
    return;
  }
  // Neither created nor truncated: a deleted file stays deleted, and the signature in bytes 0 to 8
  // survives because the block goes to offset 9.
  const dos::UniqueFd fd = OpenSettings(g_shell.path, O_WRONLY);
  if (fd.valid() && ::pwrite(fd.get(), now.data(), now.size(), kShellSignatureSize) ==
                        static_cast<ssize_t>(now.size())) {
    // Updated only after a full write, so a failed or short one is tried again at the next call.
    g_shell.written = now;
  }
}

}  // namespace pc
