// Fuzz target: the first byte chooses what the rest is.
//   even: a library file, loaded by the name of its first directory record
//         (bit 1: into a block of the caller's of 30,000 bytes);
//   odd:  two bytes of expanded size and LZHUF data, expanded from far
//         memory into far memory (bit 1: into a block half the size).
// Nothing may be read or written outside the file or a block; the expander
// must produce exactly what fits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/farmem.h"
#include "engine/fatal.h"
#include "engine/lzhuf.h"
#include "engine/slib.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace {

struct Fatal {};

void ThrowFatal(const std::string&) { throw Fatal{}; }

void CountProgress(std::uint32_t, std::uint32_t) {}

void FuzzLibrary(const std::uint8_t* data, std::size_t size, bool own_block) {
  // A directory of this input's own: a timed run ends without destructors,
  // so nothing may outlive the input.
  const testsupport::TempDir dir("slibfuzz");
  dir.Put("FUZZ.LIB", std::span<const std::uint8_t>(data, size));
  const std::string path = (dir.Path() / "FUZZ.LIB").string();
  std::string name = "E_BACK.PIC";
  if (size >= 24) name.assign(reinterpret_cast<const char*>(data + 8), 16);
  const engine::FarPointer block = own_block ? engine::farmalloc(30000) : engine::FarPointer{};
  try {
    const engine::FarPointer loaded = engine::LoadSLIBFile(path, name, block);
    if (!own_block) engine::farfree(loaded);
  } catch (const Fatal&) {
  }
}

void FuzzExpander(const std::uint8_t* data, std::size_t size, bool half_room) {
  if (size < 2) return;
  const std::uint32_t expanded = data[0] | data[1] << 8;
  const auto stored = static_cast<std::uint32_t>(size - 2);
  const engine::FarPointer input = engine::farmalloc(stored);
  if (input.IsNull()) return;
  std::copy(data + 2, data + size, engine::FarBytes(input, stored).begin());
  const std::uint32_t room = half_room ? expanded / 2 : expanded;
  const engine::FarPointer output = engine::farmalloc(room);
  engine::ByteStream source{0, input};
  engine::ByteStream destination{0, output};
  const std::uint32_t produced =
      engine::ExpandLZHUF(source, destination, expanded, stored,
                          engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory));
  if (produced != room) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    pc::Reset();
    engine::SetFatalHandler(ThrowFatal);
    engine::Lzhuf().ExpandProgressHook = CountProgress;
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  engine::ResetFarMem();
  if (data[0] & 1) {
    FuzzExpander(data + 1, size - 1, (data[0] & 2) != 0);
  } else {
    FuzzLibrary(data + 1, size - 1, (data[0] & 2) != 0);
  }
  engine::ResetFarMem();
  return 0;
}
