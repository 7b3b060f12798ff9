/*
 * Draws the form for one category group and runs the editing loop over its fields. The loop keeps
 * the current field in f, lets EditMoneyField work on the field's text, stores an accepted change
 * through SetCategoryValue and then works out from the ending key whether to move to another field
 * or leave. Drawing a field also records its click area in MoneyFields(). Button slots, click
 * areas and exit keys are shared state set up on entry, and the exit keys are put back on the way
 * out.
 */
#include "calc/entry_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "calc/app_state.h"
#include "calc/money.h"
#include "calc/money_field.h"
#include "calc/real48.h"
#include "textui/buttons.h"
#include "textui/menubar.h"
#include "textui/screen.h"

namespace calc {
namespace {

// The panel: rows 2 to 23 from column 18 to three columns short of the edge.
constexpr int kPanelTop = 2;
constexpr int kPanelBottom = 23;
constexpr int kPanelLeft = 18;
constexpr int kPanelRightMargin = 3;
constexpr std::uint8_t kTopEdgeAttr = 0x3B;
constexpr std::uint8_t kPanelAttr = 0x30;
constexpr std::uint8_t kBottomEdgeAttr = 0x38;

constexpr int kTitleRow = 3;
constexpr int kTitleFirstCol = 24;
constexpr int kTitleLastCol = 75;
constexpr std::uint8_t kTitleAttr = 0x3E;
constexpr std::uint8_t kBullet = 0x07;

constexpr int kSeparatorCol = 24;
constexpr int kSeparatorWidth = 51;
constexpr std::uint8_t kSeparatorAttr = 0x34;
constexpr std::uint8_t kSeparatorChar = 0xC4;

// Field i: its box from row 2i + 2, three rows high; label, value and click
// area on the middle row.
constexpr int kBoxCol = 54;
constexpr int kBoxHeight = 3;
constexpr int kBoxWidth = 20;
constexpr std::uint8_t kBoxFrameAttr = 0x01;
constexpr int kLabelEndCol = 52;
constexpr int kValueCol = 57;
constexpr int kEditCol = 58;
constexpr int kEditWidth = 14;
constexpr int kAreaFirstCol = 55;
constexpr int kAreaLastCol = 72;
constexpr std::uint8_t kNormalAttr = 0x30;
constexpr std::uint8_t kCurrentLabelAttr = 0x3B;
constexpr std::uint8_t kCurrentValueAttr = 0x4F;

constexpr int kButtonRow = 21;
constexpr int kFirstButtonCol = 22;
constexpr int kButtonStep = 19;
constexpr std::array<int, 3> kScreenButtons{textui::ButtonActiveKeys, textui::ButtonNext,
                                            textui::ButtonPrevious};

constexpr int kHelpRow = 24;
constexpr int kHelpCol = 2;
constexpr int kHelpWidth = 78;
constexpr std::uint8_t kHelpAttr = 0x1B;

// An entry of 1,000,000,000 or more does not fit the layouts.
constexpr std::int64_t kEntryLimit = 1'000'000'000;

// Boxes are three rows high but two rows apart, so neighbours share an edge row: field 1 covers
// rows 4 to 6 with its text on 5, field 2 rows 6 to 8 with its text on 7.
int BoxRow(int i) { return 2 * i + 2; }
int FieldRow(int i) { return 2 * i + 3; }

const CategoryRecord& Entry(GroupIndex group, int i) {
  return Group(group).entries[static_cast<std::size_t>(i)];
}

void ShowCategoryHelp(GroupIndex group, int i) {
  textui::FillCells(kHelpRow, kHelpCol, 2, kHelpWidth, kHelpAttr, ' ');
  textui::WriteStr(kHelpRow, kHelpCol, Entry(group, i).help1);
  textui::WriteStr(kHelpRow + 1, kHelpCol, Entry(group, i).help2);
}

void SetScreenButtons() {
  textui::ButtonState& buttons = textui::Buttons();
  buttons.ButtonSlots.fill(textui::kNoButton);
  for (std::size_t k = 0; k < kScreenButtons.size(); ++k) {
    buttons.ButtonSlots[k] = static_cast<std::int16_t>(kScreenButtons[k]);
  }
  buttons.SlotCount = static_cast<int>(kScreenButtons.size());
  buttons.HitRegionCount = 0;
}

void PlaceScreenButtons() {
  for (std::size_t k = 0; k < kScreenButtons.size(); ++k) {
    textui::PlaceButton(kScreenButtons[k], kButtonRow,
                        kFirstButtonCol + kButtonStep * static_cast<int>(k));
    textui::DrawButton(kScreenButtons[k]);
  }
}

// The value as its field shows it; one loaded from a file may not fit.
std::string FieldText(Real48 value) {
  return FormatMoneyWithin(value, static_cast<std::size_t>(kEditWidth));
}

// The edited text as a value to store; nothing for an entry that is no
// number, is too large, or is too large for its field once rounded to cents.
std::optional<Real48> AcceptedValue(const std::string& text) {
  const std::optional<Real48> value = ParseReal48(text);
  // The field test catches what rounding adds: 999,999,999.996 is below the limit, but as
  // 1,000,000,000.00 it needs 16 characters where the field has 14.
  if (!value || !(*value < Real48FromInt(kEntryLimit)) || FieldText(*value) == kOutOfRangeText) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

void DrawSpacedTitle(int row, int first, int last, std::uint8_t attr, std::string_view title) {
  const int width = last - first + 1;
  const int length = static_cast<int>(title.size());
  std::string text(static_cast<std::size_t>(std::max(width, 0)), ' ');
  for (int pos = 1; pos <= width; pos += 2) text[static_cast<std::size_t>(pos - 1)] = kBullet;
  // Positions count from 1; a title too long for the row loses what falls outside.
  const auto put = [&text, width](int pos, char c) {
    if (pos >= 1 && pos <= width) text[static_cast<std::size_t>(pos - 1)] = c;
  };
  // Each letter takes two positions. For columns 24 to 75 the width is 52, and a five-letter title
  // starts at (52 - 10 + 1) / 2 + 1 = 22, with letters at 22, 24 and on to 30; the blanks on both
  // sides wipe the bullets beside them.
  int p = (width - 2 * length + 1) / 2 + 1;
  for (const char c : title) {
    put(p - 1, ' ');
    put(p, c);
    put(p + 1, ' ');
    p += 2;
  }
  textui::WriteStrCentred(row, first, last, attr, text);
}

void DrawEntryField(GroupIndex group, int i, std::uint8_t labelAttr, std::uint8_t valueAttr) {
  const CategoryRecord& entry = Entry(group, i);
  const int row = FieldRow(i);
  textui::DrawBox(BoxRow(i), kBoxCol, kBoxHeight, kBoxWidth, kNormalAttr, kBoxFrameAttr,
                  textui::FrameBlocks);
  // Names end flush at the colon in column 52: a four-letter name starts in column 48.
  textui::WriteStrAttr(row, kLabelEndCol - static_cast<int>(entry.name.size()), labelAttr,
                       std::string{entry.name} + ":");
  textui::WriteStrAttr(row, kValueCol, valueAttr, "$" + FieldText(entry.value));
  // Fields count from 1 and click areas from 0, so field 1 has area 0.
  MoneyFields().FieldAreas[static_cast<std::size_t>(i - 1)] = {
      static_cast<std::uint8_t>(row), kAreaFirstCol, static_cast<std::uint8_t>(row), kAreaLastCol};
}

void DrawEntryScreen(GroupIndex group, std::string_view title, int current) {
  const textui::ScreenState& screen = textui::Screen();
  const int width = screen.ScreenCols - kPanelRightMargin - kPanelLeft + 1;
  textui::FillCells(kPanelTop, kPanelLeft, 1, width, kTopEdgeAttr, textui::UpperHalfBlock);
  textui::FillCells(kPanelTop + 1, kPanelLeft, kPanelBottom - kPanelTop - 1, width, kPanelAttr,
                    ' ');
  textui::FillCells(kPanelBottom, kPanelLeft, 1, width, kBottomEdgeAttr, textui::LowerHalfBlock);
  DrawSpacedTitle(kTitleRow, kTitleFirstCol, kTitleLastCol, kTitleAttr, title);
  const int last = Group(group).last;
  // A separator lies on the edge row between two fields, so the first field has none. They are
  // drawn before the boxes, which then cover part of each line.
  for (int i = 2; i <= last; ++i) {
    textui::FillCells(BoxRow(i), kSeparatorCol, 1, kSeparatorWidth, kSeparatorAttr, kSeparatorChar);
  }
  for (int i = 1; i <= last; ++i) DrawEntryField(group, i, kNormalAttr, kNormalAttr);
  textui::FillCells(kHelpRow, 1, 2, screen.ScreenCols, kHelpAttr, ' ');
  DrawEntryField(group, current, kCurrentLabelAttr, kCurrentValueAttr);
}

textui::KeyCode EditGroupScreen(GroupIndex group, std::string_view title) {
  const int last = Group(group).last;
  SetScreenButtons();
  MoneyFields().FieldAreaCount = last;
  textui::FieldKeyTable& exitKeys = textui::FieldEditors().FieldExitKeys;
  // The table belongs to the field editors at large; this copy lets it be put back after the loop,
  // which must therefore be left by break and not by return.
  const textui::FieldKeyTable savedKeys = exitKeys;
  exitKeys.count = static_cast<std::uint16_t>(EntryExitKeys.size());
  std::copy(EntryExitKeys.begin(), EntryExitKeys.end(), exitKeys.keys.begin());

  int f = 1;
  DrawEntryScreen(group, title, f);
  PlaceScreenButtons();

  textui::KeyCode key = 0;
  for (;;) {
    DrawEntryField(group, f, kCurrentLabelAttr, kCurrentValueAttr);
    ShowCategoryHelp(group, f);
    const std::string shown = FieldText(Entry(group, f).value);
    std::string text = shown;
    key = EditMoneyField(FieldRow(f), kEditCol, kCurrentValueAttr, text, kEditWidth, f - 1);
    text = textui::RemoveChar(text, ',').str();

    bool rejected = false;
    // Commas are dropped on both sides, so removing a separator is no change. Comparing texts
    // rather than values means a figure with more than two decimals, or one shown as out of range,
    // is not overwritten when its field is left unedited.
    if (text != textui::RemoveChar(shown, ',').view()) {
      const std::optional<Real48> value = AcceptedValue(text);
      if (value) {
        SetCategoryValue(group, f, *value);
        App().DataChanged = true;
        App().Unsaved = true;
      } else {
        textui::EntryBeep();
        rejected = true;
      }
    }
    DrawEntryField(group, f, kNormalAttr, kNormalAttr);

    // A key of kFieldClick + 2 selects field 3. Enter moves on unless the entry was rejected,
    // which gives the user another try in the same field; the arrows and Tab move regardless.
    if (IsFieldClick(key)) {
      f = key - kFieldClick + 1;
    } else if (key == pc::kKeyUp) {
      --f;
    } else if (key == pc::kKeyDown || key == pc::kKeyTab || (key == pc::kKeyEnter && !rejected)) {
      ++f;
    }
    // Movement wraps round at both ends: up from field 1 goes to last, down from last to 1.
    if (f < 1) f = last;
    if (f > last) f = 1;

    // F7 and F8 become the page keys before the test, so the caller sees one code for each
    // direction.
    if (key == pc::kKeyF7) key = pc::kKeyPgDn;
    if (key == pc::kKeyF8) key = pc::kKeyPgUp;
    if (key == pc::kKeyPgUp || key == pc::kKeyPgDn || key < textui::kMenuEntries) break;
  }

  exitKeys = savedKeys;
  textui::ParkCursor();
  return key;
}

}  // namespace calc
