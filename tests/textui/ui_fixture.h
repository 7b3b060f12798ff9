// Shared set-up of the text UI tests: a fresh machine and screen, readers of
// the text buffer, and a front end that plays queued input while the code
// under test halts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "support/scripted_front_end.h"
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

// The text UI tests' queued input: each step comes at a halt once time has run
// on to the next timer interrupt, and a pause is a number of such halts
// without input.
class ScriptedInput : private testsupport::ScriptedFrontEnd {
 public:
  using ScriptedFrontEnd::idles;
  using ScriptedFrontEnd::Step;

  ScriptedInput() { pc::SetFrontEnd(this); }
  ~ScriptedInput() override { pc::SetFrontEnd(nullptr); }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  ScriptedInput& Then(Step step) {
    ScriptedFrontEnd::Pause(1).Then(std::move(step));
    return *this;
  }
  ScriptedInput& Key(textui::KeyCode key) {
    ScriptedFrontEnd::Pause(1).Key(key);
    return *this;
  }
  ScriptedInput& Mouse(int row, int col, std::uint16_t buttons) {
    return Then([=] { MouseAt(row, col, buttons); });
  }
  ScriptedInput& Release() {
    ScriptedFrontEnd::Pause(1).Buttons(0);
    return *this;
  }
  // Lets `n` halts pass without input.
  ScriptedInput& Pause(int n) {
    ScriptedFrontEnd::Pause(n);
    return *this;
  }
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
