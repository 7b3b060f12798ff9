// Shared by the far memory, expander and picture library tests: engine
// fatals as exceptions, a fresh machine and far heap, scratch files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/farmem.h"
#include "engine/fatal.h"
#include "engine/lzhuf.h"
#include "engine/modules.h"
#include "platform/dos.h"
#include "platform/machine.h"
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
    std::string pattern = (fs::temp_directory_path() / "slibtest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    pc::Reset();
    engine::ResetModules();
    engine::SetFatalHandler(ThrowFatal);
  }
  void TearDown() override {
    engine::ResetModules();
    pc::dos::ResetFiles();
    fs::remove_all(dir_);
  }

  std::string Put(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::uint16_t OpenRead(const std::string& path) const {
    const pc::dos::Result opened = pc::dos::Open(path, pc::dos::Access::Read);
    EXPECT_TRUE(opened.ok()) << path;
    return static_cast<std::uint16_t>(opened.value);
  }

  fs::path dir_;
};

}  // namespace slibtest
