// A fresh machine and screen with the calculator's interface modules started,
// the groups built, and the speaker's tones counted by pitch.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/app_state.h"
#include "calc/groups.h"
#include "calc/modules.h"
#include "calc/money_field.h"
#include "platform/dos.h"
#include "platform/host/keyboard.h"
#include "platform/machine.h"
#include "temp_dir.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/frame.h"
#include "textui/legend.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "textui/ui_fixture.h"

namespace calctest {

// Halts that a pressed menu entry or button takes to come up again.
inline constexpr int kPressHalts = 10;

inline bool OnScreen(std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (ui_test::Chars(row, 1, 80).find(text) != std::string::npos) return true;
  }
  return false;
}

inline constexpr std::uint16_t kEntryBeepDivisor = 1193180 / 800;
inline constexpr std::uint16_t kBeepDivisor = 1193180 / 1100;

// Queues keys given as blank-separated names ("Enter", "F7", "a"); a word
// that is no key name is typed character by character.
inline void Keys(ui_test::ScriptedInput& input, std::string_view names) {
  const auto push = [&input](std::string_view name) {
    const auto key = pc::KeyByName(name);
    if (!key) throw std::invalid_argument("no key " + std::string{name});
    input.Key(key->word);
  };
  while (!names.empty()) {
    const std::size_t blank = names.find(' ');
    const std::string_view word = names.substr(0, blank);
    names = blank == std::string_view::npos ? std::string_view{} : names.substr(blank + 1);
    if (word.empty()) continue;
    if (pc::KeyByName(word)) {
      push(word);
    } else {
      for (std::size_t i = 0; i < word.size(); ++i) push(word.substr(i, 1));
    }
  }
}

class AppTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    tones_.clear();
    calc::ResetModules();
    textui::InitButtons();
    textui::InitLegends();
    textui::Legends().IntroMode = false;
    calc::BuildCategoryGroups();
    pc::SetSoundListener([this](const pc::SoundEvent& event) {
      if (event.kind == pc::SoundEvent::Kind::SpeakerDivisor) ++tones_[event.a];
    });
  }
  void TearDown() override { pc::SetSoundListener(nullptr); }

  int EntryBeeps() const { return Tones(kEntryBeepDivisor); }
  int Beeps() const { return Tones(kBeepDivisor); }
  int Tones(std::uint16_t divisor) const {
    const auto it = tones_.find(divisor);
    return it == tones_.end() ? 0 : it->second;
  }

 private:
  std::map<std::uint16_t, int> tones_;
};

// The same in a temporary directory of its own, the current one, which is
// also the calculator's current directory.
class FileAppTest : public AppTest, protected WorkDirectory {
 protected:
  void SetUp() override {
    EnterWorkDirectory();
    AppTest::SetUp();
    calc::App().CurrentDir = pc::dos::CurrentDirectoryPath();
    calc::App().DialogColumn = 28;
  }
  void TearDown() override {
    AppTest::TearDown();
    LeaveWorkDirectory();
  }
};

}  // namespace calctest
