// A fresh machine and screen with the calculator's interface modules started,
// the groups built, and the speaker's tones counted by pitch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/app_state.h"
#include "calc/groups.h"
#include "calc/money_field.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/frame.h"
#include "textui/legend.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "textui/ui_fixture.h"

namespace calctest {

inline constexpr std::uint16_t kEntryBeepDivisor = 1193180 / 800;
inline constexpr std::uint16_t kBeepDivisor = 1193180 / 1100;

// Queues keys given as blank-separated names ("Enter", "F7", "a"); a word
// that is no key name is typed character by character.
inline void Keys(ui_test::ScriptedInput& input, std::string_view spec) {
  const auto push = [&input](std::string_view name) {
    const auto key = pc::KeyByName(name);
    if (!key) throw std::invalid_argument("no key " + std::string{name});
    input.Key(key->word);
  };
  while (!spec.empty()) {
    const std::size_t blank = spec.find(' ');
    const std::string_view word = spec.substr(0, blank);
    spec = blank == std::string_view::npos ? std::string_view{} : spec.substr(blank + 1);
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
    textui::Frame() = {};
    textui::MessageBoxes() = {};
    textui::Buttons() = {};
    textui::Menu() = {};
    textui::Legends() = {};
    textui::FieldEditors() = {};
    calc::App() = {};
    calc::MoneyFields() = {};
    textui::InitButtons();
    textui::InitLegends();
    textui::Legends().IntroMode = false;
    calc::ResetCategories();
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

}  // namespace calctest
