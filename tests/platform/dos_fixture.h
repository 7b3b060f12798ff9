// A fresh machine working in a temporary directory of its own, with helpers
// for host files and a recording critical-error handler.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/data.h"
#include "platform/host/printer.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace dostest {

namespace fs = std::filesystem;

inline std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.Enter();
    pc::Reset();
    pc::dos::SetDataDirectory("");
    pc::ResetPrinter();
  }
  void TearDown() override {
    pc::dos::ResetFiles();
    pc::ResetPrinter();
  }

  std::string Path(std::string_view name) const { return (dir_ / name).string(); }

  void Put(std::string_view name, std::string_view content) const { temp_.Put(name, content); }
  std::string Get(std::string_view name) const { return temp_.Get(name); }

  // A critical-error handler on vector 24h that answers from `answers`
  // (the last answer repeats) and keeps the AX and DI it was called with.
  struct HandlerCall {
    std::uint16_t ax, di;
  };
  void InstallCriticalHandler(std::vector<std::uint8_t> answers) {
    answers_ = std::move(answers);
    calls_.clear();
    pc::SetVector(0x24, pc::InstallHandler([this](pc::Regs& regs) {
                    calls_.push_back({regs.ax, regs.di});
                    const std::size_t i = std::min(calls_.size(), answers_.size()) - 1;
                    regs.set_al(answers_[i]);
                  }));
  }
  const std::vector<HandlerCall>& calls() const { return calls_; }

  testsupport::TempDir temp_{"dostest"};
  const fs::path dir_ = temp_.Path();

 private:
  std::vector<std::uint8_t> answers_;
  std::vector<HandlerCall> calls_;
};

}  // namespace dostest
