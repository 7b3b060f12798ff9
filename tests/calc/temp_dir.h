// A fresh machine working in a temporary directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "calc/groups.h"
#include "calc/modules.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace calctest {

// A temporary directory of a test's own, made the current one while the test
// runs, with helpers for the files in it. Fixtures mix it in.
class WorkDirectory {
 protected:
  void EnterWorkDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "calctest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void LeaveWorkDirectory() {
    pc::dos::ClearFaults();
    pc::dos::ResetFiles();
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
  }

  void Put(std::string_view name, std::string_view content) const {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Get(std::string_view name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The names in the directory, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_cwd_;
};

// A fresh machine and fresh categories, working in a directory of its own.
class TempDirTest : public ::testing::Test, protected WorkDirectory {
 protected:
  void SetUp() override {
    EnterWorkDirectory();
    pc::Reset();
    calc::ResetModules();
    calc::BuildCategoryGroups();
  }
  void TearDown() override { LeaveWorkDirectory(); }
};

}  // namespace calctest
