/*
 * Runs the menu loop and carries out the chosen items. RunMainMenu sets up the shared AppState,
 * waits for a key or click and passes a chosen item to RunMenuAction. The int that comes back is a
 * negative result code, the menu index to highlight next, or some other key, which the loop
 * ignores. The entry screens keep their position in AppState, so a later visit resumes there.
 */
#include "calc/main_menu.h"

#include <string>

#include "calc/analysis_screen.h"
#include "calc/app_state.h"
#include "calc/data_actions.h"
#include "calc/disk_check.h"
#include "calc/entry_screen.h"
#include "calc/groups.h"
#include "calc/recovery.h"
#include "calc/title_screen.h"
#include "textui/about_text.h"
#include "textui/frame.h"
#include "textui/input.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "textui/texts.h"
#include "textui/ui_text.h"
#include "textui/viewer.h"

namespace calc {
namespace {

constexpr textui::KeyCode kNo = 0x314E;
constexpr int kAssetScreens = 4;
constexpr int kLiabilityScreens = 3;
// The array order is the order of paging, and AppState stores an index into it, not a GroupIndex.
constexpr std::array<GroupIndex, kAssetScreens> kAssetGroups{CashGroup, FixedGroup, PropertyGroup,
                                                             EquityGroup};
constexpr std::array<GroupIndex, kLiabilityScreens> kLiabilityGroups{ShortTermGroup, LongTermGroup,
                                                                     OtherGroup};
constexpr std::array<textui::KeyCode, 4> kMenuMoveKeys{pc::kKeyUp, pc::kKeyDown, pc::kKeyHome,
                                                       pc::kKeyEnd};
constexpr int kDialogWidth = 39;
constexpr std::string_view kHelpTitle = "Help";

// The entry screens of one menu item, stepped through with F7 and F8 from
// the one shown last.
template <std::size_t N>
int RunEntryScreens(const std::array<GroupIndex, N>& groups, int& screen) {
  for (;;) {
    const GroupIndex group = groups[static_cast<std::size_t>(screen)];
    const textui::KeyCode k = EditGroupScreen(group, kGroupTitles[group].screen);
    if (k == pc::kKeyPgDn || k == pc::kKeyPgUp) {
      const int step = k == pc::kKeyPgDn ? 1 : -1;
      // The bounds keep the index valid for groups[]. With four screens, PgDn on the last one
      // passes 4 with the range 0 to 3. Since screen refers to a field of AppState, the new
      // position is kept after the return.
      screen = textui::WrapRange(0, static_cast<std::int16_t>(screen + step),
                                 static_cast<std::int16_t>(N - 1));
      continue;
    }
    // Any other ending key goes up to the menu loop, which highlights an entry if the value is a
    // menu index.
    return k;
  }
}

}  // namespace

int Quit() {
  if (!App().DataChanged) {
    return Ask(textui::MsgQuit) == kAnswerYes ? kResultQuit : kResultNone;
  }
  // Yes returns the save's own result, No ends the program without saving, and any other answer
  // returns to the menu.
  const textui::KeyCode answer = Ask(textui::MsgDataChanged);
  if (answer == kAnswerYes) {
    // The dialog's name field leaves its own pointer behind.
    const textui::KeyCode key = SaveDataFile();
    textui::SetTextPointer(textui::PointerDiamond);
    return key;
  }
  if (answer == kNo) return kResultQuit;
  return kResultNone;
}

int RunMenuAction(int item) {
  AppState& app = App();
  int result = kResultNone;
  switch (item) {
    case ItemAssets:
      result = RunEntryScreens(kAssetGroups, app.AssetScreen);
      break;
    case ItemLiabilities:
      result = RunEntryScreens(kLiabilityGroups, app.LiabilityScreen);
      break;
    case ItemAnalysis:
      // The picture is drawn before the action here, and likewise for load and save, because the
      // redraw at the end is skipped for these three.
      DrawTitleScreen();
      result = ShowAnalysis();
      break;
    case ItemLoad:
      DrawTitleScreen();
      result = LoadDataFile();
      textui::SetTextPointer(textui::PointerDiamond);
      break;
    case ItemSave:
      DrawTitleScreen();
      result = SaveDataFile();
      textui::SetTextPointer(textui::PointerDiamond);
      break;
    case ItemClear:
      if (Ask(textui::MsgClearData) == kAnswerYes) ClearAllValues();
      // The highlight goes back to the first item whether or not the question was answered with
      // yes.
      result = ItemAssets;
      break;
    case ItemHelp: {
      textui::SetPlaceholderFile("Help Text");
      const std::string title = app.AboutTitle.str() + std::string{kHelpTitle};
      textui::ViewText(textui::HelpText, app.HelpTop, title, true, false);
      result = ItemAssets;
      break;
    }
    case ItemAbout:
      textui::SetPlaceholderFile("About Text");
      textui::ViewText(textui::AboutText(), app.AboutTop, "", false, false);
      result = ItemAssets;
      break;
    case ItemQuit:
      result = Quit();
      break;
    default:
      // An unknown item returns at once, without the redraw below.
      return kResultNone;
  }
  // The file and analysis actions leave their status on the picture.
  if (item != ItemAnalysis && item != ItemLoad && item != ItemSave) DrawTitleScreen();
  return result;
}

void RunMainMenu() {
  AppState& app = App();
  app.AboutTitle = textui::AboutTitle();
  BuildCategoryGroups();
  const textui::Rect& area = textui::Frame().WorkArea;
  // Centres a dialog of 39 columns: a work area from 20 to 79 gives 20 + (59 - 39) / 2 = 30.
  app.DialogColumn = area.left + (area.right - area.left - kDialogWidth) / 2;
  app.DataChanged = false;
  app.Unsaved = false;
  textui::InitMenuBar();
  app.AssetScreen = 0;
  app.LiabilityScreen = 0;
  app.HelpTop = 0;
  app.AboutTop = 0;
  DrawTitleScreen();
  // This must follow the resets above, because loading a recovery file sets DataChanged and
  // Unsaved, which would otherwise be cleared again.
  OfferRecoveryFile();

  const textui::InputState& in = textui::Input();
  int result = kResultNone;
  while (result != kResultQuit) {
    textui::WaitInput(true, false);
    const textui::KeyCode code =
        in.LastKey != 0 ? textui::WithUpperChar(in.LastKey) : in.MouseButtons;
    const int chosen = textui::MenuHandleInput(code, in.MouseCol, in.MouseRow);
    if (chosen >= textui::kMenuChosen) {
      // Values from kMenuChosen upwards carry the item as an offset, which the subtraction turns
      // back into a MenuItem.
      result = RunMenuAction(chosen - textui::kMenuChosen);
    } else {
      // Input that neither chose an item nor moved the highlight.
      const bool moved = in.LastKey != 0 && textui::KeyIndex(code, kMenuMoveKeys) > 0;
      result = moved ? kResultNone : kResultBeep;
    }
    // Waiting for the release keeps one click from being handled again in the next round.
    textui::WaitMouseRelease();
    if (result == kResultBeep) textui::Beep();
    // Only menu indexes pass: the result codes are negative, and larger values are keys.
    if (result >= 0 && result < textui::kMenuEntries) textui::MenuSetCurrent(result);
    textui::ShowMenuHelp();
  }
}

}  // namespace calc
