// A fresh machine working in a temporary directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/groups.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace calctest {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "calctest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    pc::Reset();
    calc::ResetCategories();
    calc::BuildCategoryGroups();
  }
  void TearDown() override {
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

  std::filesystem::path dir_;
  std::filesystem::path old_cwd_;
};

}  // namespace calctest
