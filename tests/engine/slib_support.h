// Shared by the far memory, expander and picture library tests: engine
// fatals as exceptions, a fresh machine and far heap, scratch files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/farmem.h"
#include "engine/fatal.h"
#include "engine/lzhuf.h"
#include "engine/modules.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "tools/slib/mixeddata.h"

namespace slibtest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Fatal {
  std::string message;
};

inline void ThrowFatal(const std::string& message) { throw Fatal{message}; }

// The message the call ends the program with, or "" when it returns.
template <class Call>
std::string FatalOf(Call&& call) {
  try {
    call();
  } catch (const Fatal& fatal) {
    return fatal.message;
  }
  return "";
}

using slib::MixedData;

// A fresh machine and far heap in a scratch directory of the test's own.
class EngineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Reset();
    engine::ResetModules();
    engine::SetFatalHandler(ThrowFatal);
  }
  void TearDown() override {
    engine::ResetModules();
    pc::dos::ResetFiles();
  }

  std::string Put(const std::string& name, std::span<const std::uint8_t> bytes) const {
    temp_.Put(name, bytes);
    return (dir_ / name).string();
  }

  std::uint16_t OpenRead(const std::string& path) const {
    const pc::dos::Result opened = pc::dos::Open(path, pc::dos::Access::Read);
    EXPECT_TRUE(opened.ok()) << path;
    return static_cast<std::uint16_t>(opened.value);
  }

  testsupport::TempDir temp_{"slibtest"};
  const fs::path dir_ = temp_.Path();
};

}  // namespace slibtest
