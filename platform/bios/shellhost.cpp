// The host shell's stand-in on interrupt 60h, backed by a settings file.
#include "platform/bios/shellhost.h"

#include <fcntl.h>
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
    return;
  }
  regs.es = answer.seg;
  regs.bx = answer.off;
}

Block BlockInMemory() {
  Block block{};
  const auto memory = Memory(kShellBlock, kShellBlockSize);
  std::copy(memory.begin(), memory.end(), block.begin());
  return block;
}

}  // namespace

void InstallShellStandIn() {
  g_shell = ShellHostState{};
  const char* path = std::getenv(std::string(kEnvironment).c_str());
  if (path == nullptr || *path == '\0') {
    return;
  }
  const dos::UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
  std::array<std::uint8_t, kShellSignatureSize + kShellBlockSize> contents{};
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
  const dos::UniqueFd fd(::open(g_shell.path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.valid() && ::pwrite(fd.get(), now.data(), now.size(), kShellSignatureSize) ==
                        static_cast<ssize_t>(now.size())) {
    g_shell.written = now;
  }
}

}  // namespace pc
