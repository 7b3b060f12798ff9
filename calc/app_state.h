// The state that ties the calculator's menu actions together: whether the
// figures changed since the last load, the directory and the two file names
// the dialogs remember, and where each screen was left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textui/strings.h"

namespace calc {

inline constexpr std::string_view kDefaultReportName = "LEDGERLY.RPT";
// Every file dialog of the calculator opens in these colours.
inline constexpr std::uint8_t kDialogAttr = 0x70;
inline constexpr std::uint8_t kDialogHiliteAttr = 0x7E;

struct AppState {
  // Set by every stored value; cleared when the menu starts and by a load.
  bool DataChanged = false;
  // Set with DataChanged, cleared by a load and a save: figures that only
  // memory holds.
  bool Unsaved = false;
  bool QuitAsked = false;  // the quit question of a Ctrl-C is up
  std::string CurrentDir;  // full host path with its closing separator
  std::string DataFileName;
  std::string ReportFileName{kDefaultReportName};
  int DialogColumn = 0;  // left column of every file dialog
  int AssetScreen = 0;   // 0..3, the asset entry screen shown last
  int LiabilityScreen = 0;
  int HelpTop = 0;  // first visible line of the help and about viewers
  int AboutTop = 0;
  textui::ShortStr AboutTitle;
};

// The one application state.
AppState& App();
void ResetApp();

// The spare placeholder texts, no file name, the default report name and
// the current directory.
void InitAppDefaults();

}  // namespace calc
