/*
 * Runs a modal dialog in which the user picks a directory and a file name. FileDialog saves the
 * screen area, button state and exit keys, draws the box, fills the lists and hands control to
 * FocusLoop, which runs one part at a time through RunPart. A part returns a key that moves the
 * focus, ends the dialog or, as 0, keeps the focus where it is. The parts share one Dialog, whose
 * path and name are the caller's own strings. A new path or mask must be followed by RefreshLists,
 * and the saved state is put back on the way out.
 */
#include "textui/filedialog.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "textui/buttons.h"
#include "textui/field_keys.h"
#include "textui/filedialog_names.h"
#include "textui/filedialog_scan.h"
#include "textui/legend.h"
#include "textui/listbox.h"
#include "textui/msgbox.h"
#include "textui/screen.h"
#include "textui/strings.h"
#include "textui/textfield.h"
#include "textui/ui_text.h"

namespace textui {
namespace {

// The order is the Tab order and also the index into HitRegions, which has room for exactly these
// five; a sixth part needs kMaxHitRegions raised.
enum Part : int { PartPath, PartMask, PartName, PartDirs, PartFiles, kPartCount };

constexpr int kSaveRows = 21;  // the box, its shadow and a spare column
constexpr int kSaveCols = 42;
constexpr int kListBoxRow = 6;
constexpr int kListBoxHeight = 12;
constexpr int kDividerCol = 19;
constexpr int kFieldCol = 2;
constexpr int kFieldWidth = 35;
constexpr int kTitleSpan = 30;
constexpr int kButtonRow = 18;
constexpr int kPathShown = 26;
constexpr int kMaskLimit = 12;
constexpr int kShortNameShown = 8;
constexpr int kLongNameShown = 12;
constexpr KeyCode kMenuKeys = 8;  // codes below it are main-menu entries
constexpr std::uint8_t kDivider = 0xB3;
constexpr std::uint8_t kDividerTop = 0xD1;
constexpr std::uint8_t kDividerBottom = 0xC1;
constexpr std::uint8_t kFindFiles = 0x27;
constexpr std::string_view kAllNames = "*.*";
constexpr std::string_view kPathLabel = "Path: ";
constexpr std::string_view kMaskLabel = "Mask: ";
constexpr std::string_view kNameLabel = "Filename: ";
constexpr std::string_view kFilesLabel = " Filenames ";

struct Dialog {
  std::string& path;
  std::string& name;
  int r = 0;
  int c = 0;
  int m = 0;  // the column of the divider between the lists
  std::uint8_t normal = 0;
  std::uint8_t hilite = 0;
  bool freeExtension = false;
  bool sorted = false;
  int nameShown = kShortNameShown;
  std::string mask{};
  std::string title{};
  int acceptIndex = kNoButton;
  KeyCode acceptKey = kNoKey;
  KeyCode cancelKey = kNoKey;
  int focus = PartPath;
  ListPosition dirs{};
  ListPosition files{};
  bool ended = false;  // a part ended the dialog with its key
};

// The last row and column are inclusive: row 10 with height 1 gives 10 to 10. Height 0 gives 10 to
// 9, a region no cell lies in, which closes an unavailable part to the mouse.
Rect Region(int row, int col, int height, int width) {
  return Rect{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col),
              static_cast<std::uint8_t>(row + height - 1),
              static_cast<std::uint8_t>(col + width - 1)};
}

void WriteField(const Dialog& d, int row, std::string_view label, std::string_view value) {
  std::string line(label);
  line += value;
  WriteStrAttr(row, d.c + kFieldCol, d.normal, PadRight(line, kFieldWidth));
}

// The fields as they stand when not edited, each no wider than its edit.
void DrawFields(const Dialog& d) {
  // A copy, because ShortenPath works in place and d.path is the caller's string. The cut below
  // holds the value to 26 columns even if the shortened path is longer.
  std::string shownPath = d.path;
  ShortenPath(shownPath, kPathShown);
  WriteField(d, d.r + 2, kPathLabel, std::string_view(shownPath).substr(0, kPathShown));
  WriteField(d, d.r + 3, kMaskLabel, d.mask);
  WriteField(d, d.r + 4, kNameLabel, ShortenName(d.name, static_cast<std::size_t>(d.nameShown)));
}

bool HasEntries(Part part) {
  const FileListsState& lists = FileLists();
  return !(part == PartDirs ? lists.DirList : lists.FileList).empty();
}

bool Available(const Dialog& d, int part) {
  switch (part) {
    case PartMask:
      return d.freeExtension;
    case PartDirs:
    case PartFiles:
      return HasEntries(static_cast<Part>(part));
    default:
      return true;
  }
}

// Moves in one direction until a part is available, going round at the ends: from PartPath with a
// fixed mask, +1 skips PartMask and lands on PartName. Path and name are available at all times,
// so kPartCount tries are enough.
int Step(const Dialog& d, int focus, int direction) {
  for (int i = 0; i < kPartCount; ++i) {
    focus = WrapRange(0, static_cast<std::int16_t>(focus + direction), kPartCount - 1);
    if (Available(d, focus)) {
      break;
    }
  }
  return focus;
}

// Both list positions go back to the start because an index selected in the old list could lie
// beyond the end of the new one. The hit regions are set again because a list may have become
// empty or filled.
void RefreshLists(Dialog& d) {
  ScanDirectory(d.path, d.mask, d.sorted);
  d.dirs = {};
  d.files = {};
  const FileListsState& lists = FileLists();
  DrawListEntries(d.r + 7, d.c + kFieldCol, lists.DirList, 0);
  DrawListEntries(d.r + 7, d.m + kFieldCol, lists.FileList, 0);

  ButtonState& buttons = Buttons();
  const int listWidth = kListBarOffset + 1;
  buttons.HitRegions[PartPath] = Region(d.r + 2, d.c + kFieldCol, 1, kFieldWidth);
  buttons.HitRegions[PartMask] =
      Region(d.r + 3, d.c + kFieldCol, d.freeExtension ? 1 : 0, kFieldWidth);
  buttons.HitRegions[PartName] = Region(d.r + 4, d.c + kFieldCol, 1, kFieldWidth);
  buttons.HitRegions[PartDirs] =
      Region(d.r + 7, d.c + kFieldCol, HasEntries(PartDirs) ? kListRows : 0, listWidth);
  buttons.HitRegions[PartFiles] =
      Region(d.r + 7, d.m + kFieldCol, HasEntries(PartFiles) ? kListRows : 0, listWidth);
  buttons.HitRegionCount = kPartCount;
  if (lists.LeftOut > 0) {
    SetPlaceholderM(std::to_string(lists.LeftOut));
    ShowMessage(0, 0, MsgNotListed, kFilesLabel);
  }
}

void Draw(Dialog& d) {
  DrawShadowedFrame(d.r, d.c, kDialogHeight, kDialogWidth, d.normal, d.normal, FrameSingle, 1);
  DrawBox(d.r + kListBoxRow, d.c, kListBoxHeight, kDialogWidth, d.normal, d.normal, FrameListArea);
  std::string title = " " + d.title + ": ";
  WriteStrCentred(d.r, d.c, d.c + kTitleSpan, KeepAttr, title);
  DrawKeyLegend(Legends().LegendFiles);
  DrawFields(d);

  const int listTop = d.r + kListBoxRow;
  const int listBottom = listTop + kListBoxHeight - 1;
  FillCells(listTop, d.m, kListBoxHeight, 1, d.normal, kDivider);
  PutCharAttr(listTop, d.m, d.normal, kDividerTop);
  PutCharAttr(listBottom, d.m, d.normal, kDividerBottom);
  WriteStrCentred(listTop, d.c, d.m, KeepAttr, " Directories ");
  WriteStrCentred(listTop, d.m, d.c + kDialogWidth, KeepAttr, kFilesLabel);

  // Splits the space two buttons leave over into four margins. With a ButtonWidth of 10, say, (39
  // - 20) / 4 + 1 = 5, so one button starts 5 columns after d.c and the other 5 after the divider.
  const int inset = (kDialogWidth - 2 * Buttons().ButtonWidth) / 4 + 1;
  PlaceButton(d.acceptIndex, d.r + kButtonRow, d.c + inset);
  PlaceButton(ButtonAltCancel, d.r + kButtonRow, d.m + inset);
  DrawButton(d.acceptIndex);
  DrawButton(ButtonAltCancel);
}

// The accept button's key becomes Enter, the cancel button's Esc; either
// button is pressed on the way.
KeyCode Translate(const Dialog& d, KeyCode key) {
  if (key == d.acceptKey) {
    PressButton(d.acceptIndex);
    return pc::kKeyEnter;
  }
  if (key == d.cancelKey) {
    PressButton(ButtonAltCancel);
    return pc::kKeyEsc;
  }
  return key;
}

bool IsButtonKey(const Dialog& d, KeyCode key) { return key == d.acceptKey || key == d.cancelKey; }

// Lets a part end the dialog with a key that FocusLoop would otherwise ignore. The flag is what
// tells menu entry 0 from the plain 0 a part returns to keep the focus.
KeyCode EndWith(Dialog& d, KeyCode key) {
  d.ended = true;
  return key;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Makes target, a directory, the dialog's path if it can be searched.
bool EnterDirectory(Dialog& d, std::string target) {
  // An empty target becomes "/", the root.
  if (target.empty() || target.back() != '/') {
    target += '/';
  }
  std::optional<std::string> full = pc::dos::FullPath(target);
  if (full && full->back() != '/') {
    full->push_back('/');
  }
  if (!full || !PathExists(*full + std::string(kAllNames))) {
    return false;
  }
  // Assigned only after the resolved path has passed the search, so on failure the caller's string
  // still names the old directory.
  d.path = *full;
  return true;
}

KeyCode RunPath(Dialog& d) {
  std::string text = d.path;
  const KeyCode key = EditTextField(kPathLabel, text, d.r + 2, d.c + kFieldCol, d.hilite, false,
                                    kPathFieldLimit, kPathShown, PartPath);
  DrawFields(d);
  // Leaving by any key but Enter drops what was typed: text is a copy, and DrawFields has already
  // shown the unchanged d.path again.
  if (IsButtonKey(d, key) || key < kMenuKeys) {
    return EndWith(d, key);
  }
  if (key != pc::kKeyEnter) {
    return key;
  }
  // Blanks can belong to a host directory's name: only the outer ones go.
  // A path longer than the field holds comes back cut when left untouched.
  text = Trimmed(text);
  const bool untouched = text == Trimmed(d.path.substr(0, kPathFieldLimit));
  if (text != d.path && !untouched) {
    if (EnterDirectory(d, text)) {
      DrawFields(d);
      RefreshLists(d);
    } else {
      ShowMessage(0, 0, MsgPathMissing, kPathLabel);
    }
  }
  return 0;
}

KeyCode RunMask(Dialog& d) {
  std::string text = d.mask;
  const KeyCode key = EditTextField(kMaskLabel, text, d.r + 3, d.c + kFieldCol, d.hilite, true,
                                    kMaskLimit, kMaskLimit, PartMask);
  const KeyCode translated = Translate(d, key);
  text = UpperStr(text).str();
  if (text != d.mask) {
    d.mask = text;
    RefreshLists(d);
  }
  DrawFields(d);
  // The accept button ends the dialog, but Enter typed in this field only applies the mask and
  // stays here. The test therefore looks at key, since translated is Enter in both cases.
  if (key == d.acceptKey || translated < kMenuKeys) {
    return EndWith(d, translated);
  }
  return translated == pc::kKeyEnter ? 0 : translated;
}

KeyCode RunName(Dialog& d) {
  const KeyCode key = EditTextField(kNameLabel, d.name, d.r + 4, d.c + kFieldCol, d.hilite, false,
                                    kNameFieldLimit, d.nameShown, PartName);
  if (key < kMenuKeys) {
    DrawFields(d);
    return EndWith(d, key);
  }
  KeyCode translated = Translate(d, key);
  // If characters had to be removed, the key is dropped and the field runs again, so the changed
  // name is seen before it can be accepted.
  if (RemoveChars(d.name, BadNameChars)) {
    translated = 0;
  }
  DrawFields(d);
  return translated;
}

std::string NameFromList(const Dialog& d, const std::string& entry) {
  return d.freeExtension ? entry : WithoutExtension(entry);
}

KeyCode RunDirs(Dialog& d) {
  ParkCursor();
  // The attribute is an XOR mask: 0x1F and 0x70, for example, give 0x6F, which turns 0x1F into
  // 0x70 and, applied again, back into 0x1F.
  const KeyCode key = ListBox({d.r + 7, d.c + kFieldCol, FileLists().DirList,
                               static_cast<std::uint8_t>(d.normal ^ d.hilite), PartDirs, nullptr},
                              d.dirs);
  if (IsButtonKey(d, key) || key < kMenuKeys) {
    return EndWith(d, key);
  }
  if (key != pc::kKeyEnter) {
    return key;
  }
  const std::string entry = FileLists().DirList[static_cast<std::size_t>(d.dirs.selected)];
  // d.path ends in "/", so the entry can be appended directly. The parent entry is a label, not a
  // directory name, and goes in as "..".
  if (!EnterDirectory(d, d.path + (entry == kParentDir ? std::string("..") : entry))) {
    ShowMessage(0, 0, MsgPathMissing, kPathLabel);  // gone, or not ours to read
  }
  DrawFields(d);
  RefreshLists(d);  // also when the directory went away meanwhile
  return 0;
}

KeyCode RunFiles(Dialog& d) {
  ParkCursor();
  const std::vector<std::string>& files = FileLists().FileList;
  // Handed to ListBox as its callback and called again on Enter, so an accepted d.name is the
  // selected entry even if another name was typed before.
  const auto select = [&](int i) {
    d.name = NameFromList(d, files[static_cast<std::size_t>(i)]);
    DrawFields(d);
  };
  const KeyCode key = ListBox({d.r + 7, d.m + kFieldCol, files,
                               static_cast<std::uint8_t>(d.normal ^ d.hilite), PartFiles, select},
                              d.files);
  if (key < kMenuKeys) {
    return EndWith(d, key);
  }
  const KeyCode translated = Translate(d, key);
  if (translated == pc::kKeyEnter) {
    select(d.files.selected);
  }
  return translated;
}

KeyCode RunPart(Dialog& d) {
  switch (d.focus) {
    case PartPath:
      return RunPath(d);
    case PartMask:
      return RunMask(d);
    case PartName:
      return RunName(d);
    case PartDirs:
      return RunDirs(d);
    default:
      return RunFiles(d);
  }
}

// Runs the parts until one ends the dialog; returns the key that did.
KeyCode FocusLoop(Dialog& d) {
  for (;;) {
    const KeyCode key = RunPart(d);
    if (d.ended || key == pc::kKeyEnter || key == pc::kKeyEsc) {
      // Cleared because FileDialog runs the loop again after refusing a name; left set, it would
      // end the dialog at the next key.
      d.ended = false;
      return key;
    }
    switch (key) {
      case pc::kKeyUp:
      case pc::kKeyShiftTab:
      case pc::kKeyLeft:
        d.focus = Step(d, d.focus, -1);
        break;
      case pc::kKeyDown:
      case pc::kKeyRight:
      case pc::kKeyTab:
        d.focus = Step(d, d.focus, +1);
        break;
      default:
        // A click arrives as a region code, and the region's index is the part: 0xFFE4 gives
        // PartFiles. Other keys, 0 included, leave the focus alone.
        if (key >= kHitRegionCode && key < kHitRegionCode + kPartCount) {
          d.focus = key - kHitRegionCode;
        }
        break;
    }
    WaitMouseRelease();
    if (!Available(d, d.focus)) {
      d.focus = Step(d, d.focus, +1);  // the list emptied under it
    }
  }
}

// There is no file without a name, "." and ".." are directories, and the
// lists hide names that start with a dot: such a file would be lost to view.
bool NameAcceptable(std::string_view name) { return !name.empty() && !name.starts_with('.'); }

// The name of an accepted dialog: with the mask's extension where it
// needs one, spelt as the file it names.
void FinishName(Dialog& d) {
  // Without FreeExtension the mask's extension is applied in every case. With it, only a name
  // without a dot is extended, and only if the mask's extension has no wildcard: REPORT becomes
  // REPORT.DAT under *.DAT but stays REPORT under *.*.
  const std::string_view extension = ExtensionOf(d.mask);
  if (!d.freeExtension) {
    SetExtension(d.name, d.mask);
  } else if (d.name.find('.') == std::string::npos && extension.starts_with('.') &&
             extension.find_first_of("?*") == std::string_view::npos) {
    SetExtension(d.name, extension);
  }
  pc::dos::FindData found;
  std::optional<std::string> sameNoCase;
  // An exact match ends the search, since a directory may hold both Budget.dat and BUDGET.DAT.
  // Otherwise the first match without regard to case lends its spelling.
  for (pc::dos::Result r = pc::dos::FindFirst(d.path + d.name, kFindFiles, found); r.ok();
       r = pc::dos::FindNext(found)) {
    if (found.name == d.name) {
      return;
    }
    if (!sameNoCase && EqualNoCase(found.name, d.name)) {
      sameNoCase = found.name;
    }
  }
  if (sameNoCase) {
    d.name = *sameNoCase;
  }
}

}  // namespace

void InitFileDialog() { ResetFileLists(); }

KeyCode FileDialog(int row, int col, std::uint8_t normalAttr, std::uint8_t hiliteAttr,
                   std::string_view mask, std::string& path, std::string& name,
                   std::string_view title, std::uint16_t flags) {
  Dialog d{.path = path, .name = name};
  // Copied before the extension is removed: d.name is the same string as name, so edits reach the
  // caller at once and a cancel has to undo them.
  const std::string nameAsGiven = name;
  if (path.empty()) {
    path = pc::dos::CurrentDirectoryPath();
  } else if (path.back() != '/') {
    path += '/';
  }
  const ScreenState& screen = Screen();
  d.r = row != 0 ? row : (screen.ScreenRows - (kDialogHeight - 1)) / 2;
  d.c = col != 0 ? col : (screen.ScreenCols - kDialogWidth) / 2;
  d.m = d.c + kDividerCol;
  d.normal = normalAttr;
  d.hilite = hiliteAttr;
  d.freeExtension = (flags & FreeExtension) != 0;
  d.sorted = (flags & SortFiles) != 0;
  d.mask = UpperStr(mask).str();
  std::vector<std::uint8_t> saved(SaveRectSize(kSaveRows, kSaveCols));
  SaveRect(d.r, d.c, kSaveRows, kSaveCols, saved);

  if (d.freeExtension) {
    d.nameShown = kLongNameShown;
  } else {
    d.name = WithoutExtension(d.name);
  }

  // The whole button state is copied, since the slots, hit regions and button positions set below
  // would otherwise replace those of a dialog underneath.
  const ButtonState savedButtons = Buttons();
  const FieldKeyTable savedKeys = FieldEditors().FieldExitKeys;
  ButtonState& buttons = Buttons();
  if (!title.empty()) {
    d.acceptIndex = static_cast<std::uint8_t>(title.front());
    d.title = title.substr(1);
  }
  if (d.acceptIndex >= 0 && d.acceptIndex < kButtonCount) {
    d.acceptKey = buttons.ButtonTable[static_cast<std::size_t>(d.acceptIndex)].key;
  }
  d.cancelKey = buttons.ButtonTable[ButtonAltCancel].key;
  buttons.ButtonSlots.fill(kNoButton);
  buttons.ButtonSlots[0] = static_cast<std::int16_t>(d.acceptIndex);
  buttons.ButtonSlots[1] = ButtonAltCancel;
  buttons.SlotCount = 2;
  // These two slots lie within the live keys and hold kNoKey in the standard table; with the
  // button keys in them, IsFieldExitKey accepts those as well.
  FieldKeyTable& exitKeys = FieldEditors().FieldExitKeys;
  exitKeys.keys[kDialogAcceptKeySlot] = d.acceptKey;
  exitKeys.keys[kDialogCancelKeySlot] = d.cancelKey;

  Draw(d);
  RefreshLists(d);

  KeyCode result = 0;
  for (;;) {
    result = Translate(d, FocusLoop(d));
    // Enter with an unacceptable name does not close the dialog but beeps and goes on in the
    // Filename field. Esc and menu entries leave whatever the name is.
    if (result != pc::kKeyEnter || NameAcceptable(d.name)) {
      break;
    }
    Beep();
    d.focus = PartName;
  }

  FileLists().DirList.clear();
  FileLists().FileList.clear();
  WaitMouseRelease();
  if (result == pc::kKeyEnter) {
    FinishName(d);
  } else {
    // path is not put back: a directory entered before the cancel stays in the caller's string.
    name = nameAsGiven;  // only an accepted dialog names a file
  }
  RestoreRect(d.r, d.c, saved);
  ParkCursor();
  Buttons() = savedButtons;
  FieldEditors().FieldExitKeys = savedKeys;
  return result;
}

}  // namespace textui
