// The file load/save dialog: a modal box with the Path, Mask and Filename
// fields, the Directories and Filenames lists, an accept and a cancel
// button. It changes the caller's path (ending in "/") and name in place.
//
// The host's paths carry no drive letters, so the Directories list holds
// "(Parent Dir)" and the subdirectories only. A directory that cannot be
// entered, typed or chosen, is reported; so are names the lists had no
// room for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textui/input.h"

namespace textui {

// Dialog flags.
// The name may carry its own extension and the mask can be edited; without
// it the name is shown without its extension and gets the mask's when the
// dialog is accepted.
inline constexpr std::uint16_t FreeExtension = 0x0001;
// The Filenames list in ascending order (without regard to case).
inline constexpr std::uint16_t SortFiles = 0x0002;

inline constexpr int kDialogHeight = 20;
inline constexpr int kDialogWidth = 39;
inline constexpr int kPathFieldLimit = 255;
// A host file name holds up to 255 bytes.
inline constexpr int kNameFieldLimit = 255;

// Start-up: empty lists of the full capacity.
void InitFileDialog();

// Runs the dialog at (row, col); 0 centres it on the screen. The first
// character of title is the index of the accept button (Alt-Load or
// Alt-Save), the rest is shown. Returns Enter when accepted, Esc when
// cancelled, or the index 0..7 of a main-menu entry picked meanwhile. An
// accepted name is never empty and never starts with "."; it has the mask's extension unless flags
// hold FreeExtension and the name has one of its own, and it is spelt as
// the file in path that it names without regard to case, if there is one.
KeyCode FileDialog(int row, int col, std::uint8_t normalAttr, std::uint8_t hiliteAttr,
                   std::string_view mask, std::string& path, std::string& name,
                   std::string_view title, std::uint16_t flags);

}  // namespace textui
