// Shared set-up of the file dialog and text field tests: a temporary
// directory tree and the UI modules the dialog draws with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "support/temp_dir.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/filedialog.h"
#include "textui/frame.h"
#include "textui/legend.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "ui_fixture.h"

namespace filedialog_test {

// A directory under the host's temporary directory, removed afterwards.
class TempTree {
 public:
  // The root, ending in "/".
  const std::string& Path() const { return root_; }
  void File(std::string_view relative) const { dir_.Put(relative, ""); }
  void Dir(std::string_view relative) const {
    std::filesystem::create_directories(dir_.Path() / relative);
  }

 private:
  testsupport::TempDir dir_{"filedlg"};
  std::string root_ = dir_.Path().string() + "/";
};

// Completed loads of the speaker's timer channel: one a beep.
inline std::uint32_t SpeakerLoads() { return pc::Machine().pit.channel[2].writes; }
inline std::uint32_t SpeakerDivisor() { return pc::Machine().pit.channel[2].divisor; }
inline constexpr std::uint32_t kEntryBeepDivisor = 1193180 / 800;

// The BIOS cursor of page 0 as a 1-based (row, column).
inline std::pair<int, int> CursorCell() {
  return {pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos + 1) + 1,
          pc::Peek(pc::kBiosDataSeg, pc::kBdaCursorPos) + 1};
}

// A machine with the calculator's text UI set up as at start-up.
class DialogTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    textui::InitButtons();
    textui::InitLegends();
    textui::InitFieldEditors();
    textui::InitFileDialog();
    ui_test::Clear('.', 0x17);
    script_.emplace();
  }
  void TearDown() override { script_.reset(); }

  // The queued input; it needs the machine, so it comes with SetUp.
  ui_test::ScriptedInput& input() { return *script_; }

 private:
  std::optional<ui_test::ScriptedInput> script_;
};

}  // namespace filedialog_test
