/*
 * Checks how ReadUserAction sorts one key and one mouse state into a kind of action and a code,
 * depending on the context it is given. The fixture lays out a menu bar, one button and two hit
 * regions at fixed cells. A single table then runs through keys, clicks and both at once, and each
 * row goes through the real key queue and mouse state.
 */
#include "textui/user_action.h"

#include <gtest/gtest.h>

#include "filedialog_fixture.h"
#include "platform/keys.h"

namespace {

using namespace textui;

// The menu's entries: A, L, N, F3, F4, F6, F1, F9, Q; Save (4) at row 12.
constexpr int kSaveRow = 12;
constexpr int kMenuCol = 5;
// Entries count from 0 in the order listed above: A is 0, F3 is 3 and F4, the Save entry, is 4.
constexpr int kSaveEntry = 4;
constexpr int kButtonRow = 15;
// Two columns to the right of where SetUp places the button, so the click falls inside it and not
// on its corner.
constexpr int kButtonCol = 32;
constexpr int kFieldRow = 5;
constexpr int kOtherFieldRow = 6;
// This cell lies outside the button, both hit regions and the menu, which makes a click on it a
// bare one.
constexpr int kNowhereRow = 20;
constexpr int kNowhereCol = 60;

// The three contexts differ in what they claim for themselves. kField takes letters as text and
// accepts any click on the menu, kList leaves letters to the menu as hot keys, and kOwnClicks has
// neither live buttons nor menu clicks.
constexpr ActionContext kField{.isExitKey = IsFieldExitKey,
                               .typesCharacters = true,
                               .buttonsLive = true,
                               .ownRegion = 0,
                               .keyBeforeBareClick = true,
                               .menuClicks = MenuClicks::Any};
constexpr ActionContext kList{.isExitKey = IsFieldExitKey, .buttonsLive = true, .ownRegion = 0};
constexpr ActionContext kOwnClicks{.menuClicks = MenuClicks::None};

class UserActionTest : public filedialog_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitMenuBar();
    PlaceButton(ButtonAltLoad, kButtonRow, 30);
    // The slot and region counts must cover the entries filled in here, since ButtonAtMouse looks
    // at nothing beyond them. Region 0 is the one that kField and kList name as their own; region
    // 1 stands for another field and is reported as kHitRegionCode + 1.
    Buttons().ButtonSlots[0] = ButtonAltLoad;
    Buttons().SlotCount = 1;
    Buttons().HitRegions[0] = Rect{kFieldRow, 20, kFieldRow, 50};
    Buttons().HitRegions[1] = Rect{kOtherFieldRow, 20, kOtherFieldRow, 50};
    Buttons().HitRegionCount = 2;
  }
};

TEST_F(UserActionTest, TellsKeysAndClicksApart) {
  const struct Case {
    const char* name;
    const ActionContext& context;
    // Zero stands for no key. The code expected further on depends on the kind: an entry number
    // for the menu, a key code for keys and buttons, and 0 for a plain click.
    KeyCode key;
    int row, col;
    std::uint16_t buttons;
    ActionKind kind;
    KeyCode code;
  } cases[] = {
      {"a letter is a hot key", kList, 0x1E61, 1, 1, 0, ActionKind::MenuEntry, 0},
      {"a field types letters", kField, 0x1E61, 1, 1, 0, ActionKind::Key, 0x1E61},
      {"a field's function key hot key", kField, pc::kKeyF3, 1, 1, 0, ActionKind::MenuEntry, 3},
      {"F1 is help, not its entry", kList, pc::kKeyF1, 1, 1, 0, ActionKind::Help, pc::kKeyF1},
      {"an exit key", kField, pc::kKeyTab, 1, 1, 0, ActionKind::Exit, pc::kKeyTab},
      {"Ctrl and Alt held: no hot key", kList, 0x1E41 | pc::kKeyCtrlAltBit, 1, 1, 0,
       ActionKind::Key, 0x9E41},
      {"a button", kField, 0, kButtonRow, kButtonCol, LeftButton, ActionKind::Button, pc::kKeyAltL},
      {"a button before a key", kField, 0x2D78, kButtonRow, kButtonCol, LeftButton,
       ActionKind::Button, pc::kKeyAltL},
      {"the own region", kField, 0, kFieldRow, 30, LeftButton, ActionKind::FieldClick, 0},
      {"another region", kList, 0, kOtherFieldRow, 30, LeftButton, ActionKind::Button,
       kHitRegionCode + 1},
      {"buttons not live", kOwnClicks, 0, kButtonRow, kButtonCol, LeftButton, ActionKind::Click, 0},
      {"a left click on the menu", kList, 0, kSaveRow, kMenuCol, LeftButton, ActionKind::MenuEntry,
       kSaveEntry},
      {"a right click on the menu in a field", kField, 0, kSaveRow, kMenuCol, RightButton,
       ActionKind::MenuEntry, kSaveEntry},
      {"a right click on the menu elsewhere", kList, 0, kSaveRow, kMenuCol, RightButton,
       ActionKind::Click, 0},
      {"the menu left to the editor", kOwnClicks, 0, kSaveRow, kMenuCol, LeftButton,
       ActionKind::Click, 0},
      {"a field takes the key beside a bare click", kField, pc::kKeyTab, kNowhereRow, kNowhereCol,
       LeftButton, ActionKind::Exit, pc::kKeyTab},
      {"elsewhere the bare click counts", kList, pc::kKeyTab, kNowhereRow, kNowhereCol, LeftButton,
       ActionKind::Click, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A zero must not be queued, or the click-only cases would no longer run with an empty key
    // queue.
    if (c.key != 0) {
      pc::PushKey(c.key);
    }
    ui_test::MouseAt(c.row, c.col, c.buttons);
    const UserAction action = ReadUserAction(c.context);
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.code, c.code);
    // Key, buttons and position are expected back unchanged even when they did not decide the
    // outcome: in "a button before a key" the code is Alt-L while the key is still 0x2D78.
    EXPECT_EQ(action.key, c.key);
    EXPECT_EQ(action.buttons, c.buttons);
    EXPECT_EQ(action.row, c.row);
    EXPECT_EQ(action.col, c.col);
    // All cases share one machine, so the button is let go before the next case moves the mouse.
    pc::SetMouseButtons(0);
  }
}

}  // namespace
