// A fresh machine working in a temporary directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/groups.h"
#include "calc/modules.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace calctest {

// A temporary directory of a test's own, made the current one while the test
// runs, with helpers for the files in it. Fixtures mix it in.
class WorkDirectory {
 protected:
  void EnterWorkDirectory() {
    work_.emplace("calctest");
    work_->Enter();
    dir_ = work_->Path();
  }
  void LeaveWorkDirectory() {
    pc::dos::ClearFaults();
    pc::dos::ResetFiles();
    work_.reset();
  }

  void Put(std::string_view name, std::string_view content) const { work_->Put(name, content); }
  std::string Get(std::string_view name) const { return work_->Get(name); }
  // The names in the directory, in order.
  std::vector<std::string> Names() const { return work_->Names(); }

  std::filesystem::path dir_;

 private:
  std::optional<testsupport::TempDir> work_;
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
