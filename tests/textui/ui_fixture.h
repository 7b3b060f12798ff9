// Shared set-up of the text UI tests: a fresh machine and screen, readers of
// the text buffer, and a front end that plays queued input while the code
// under test halts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "textui/input.h"
#include "textui/modules.h"
#include "textui/screen.h"
#include "textui/stringlist.h"

namespace ui_test {

// Characters of `count` cells from (row, col).
inline std::string Chars(int row, int col, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<char>(textui::GetCellChar(row, col + i)));
  }
  return out;
}

// Fills the whole screen with one character and attribute.
inline void Clear(std::uint8_t ch = '.', std::uint8_t attr = 0x17) {
  const auto& s = textui::Screen();
  textui::FillCells(1, 1, s.ScreenRows, s.ScreenCols, attr, ch);
}

// Puts the mouse over the text cell (row, col).
inline void MouseAt(int row, int col, std::uint16_t buttons) {
  pc::SetMousePosition((col - 1) * 8, (row - 1) * 8);
  pc::SetMouseButtons(buttons);
}

// A front end that carries out one queued step each time the program halts
// and lets emulated time run on to the next timer interrupt. When the steps
// are used up and the program still waits, the test fails instead of hanging.
class ScriptedInput : public pc::FrontEnd {
 public:
  using Step = std::function<void()>;

  ScriptedInput() { pc::SetFrontEnd(this); }
  ~ScriptedInput() override { pc::SetFrontEnd(nullptr); }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  ScriptedInput& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  ScriptedInput& Key(textui::KeyCode key) {
    return Then([key] { pc::PushKey(key); });
  }
  ScriptedInput& Mouse(int row, int col, std::uint16_t buttons) {
    return Then([=] { MouseAt(row, col, buttons); });
  }
  ScriptedInput& Release() {
    return Then([] { pc::SetMouseButtons(0); });
  }
  // Lets `n` halts pass without input.
  ScriptedInput& Pause(int n) {
    for (int i = 0; i < n; ++i) {
      Then([] {});
    }
    return *this;
  }

  void Idle(pc::Ticks until) override {
    pc::AdvanceVirtualTime(until);
    ++idles;
    if (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step();
    } else if (++starved_ > kStarvedLimit) {
      throw std::runtime_error("the code under test waits for more input than the test gave");
    }
  }

  int idles = 0;

 private:
  static constexpr int kStarvedLimit = 10000;
  std::deque<Step> steps_;
  int starved_ = 0;
};

// A fresh machine and text UI with a colour text screen, the mouse available
// and hidden.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  void Start(const pc::Config& config) {
    pc::Reset(config);
    textui::ResetModules();
    textui::InitMouse();
    textui::InitTextScreen();
  }
};

// A string list of the given lines, closed by FFh.
template <typename Lines = std::vector<std::string>>
std::vector<std::uint8_t> ListOf(const Lines& lines) {
  std::vector<std::uint8_t> list;
  for (const auto& line : lines) {
    list.push_back(static_cast<std::uint8_t>(std::size(line)));
    list.insert(list.end(), std::begin(line), std::end(line));
  }
  list.push_back(textui::kListEnd);
  return list;
}

}  // namespace ui_test
