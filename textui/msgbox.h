// Message boxes: a box laid out from a message description (the button code
// string, then marked-up lines with placeholders), centred in the work area,
// drawn with its rows of buttons, and the wait for the answer. Also the
// progress bar of the printing box and the save of the screen under a box.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textui/input.h"
#include "textui/stringlist.h"
#include "textui/strings.h"

namespace textui {

// The screen under a box, saved by SaveBoxArea and put back by RestoreBoxArea.
struct BoxSave {
  std::vector<std::uint8_t> buffer;
  int top = 0;
  int left = 0;
};

inline constexpr std::size_t kPlaceholderFileCapacity = 80;
inline constexpr std::size_t kPlaceholderErrorCapacity = 37;
inline constexpr std::size_t kPlaceholderMCapacity = 80;
inline constexpr std::size_t kPlaceholderPCapacity = 80;

struct MessageBoxState {
  ShortStr PlaceholderFile;   // ^F: the file or report name
  ShortStr PlaceholderError;  // ^E: the text of the last I/O error
  ShortStr PlaceholderM;      // ^M
  ShortStr PlaceholderP;      // ^P
  Rect BoxRect;               // the box laid out last
  Rect ProgressRect;          // the progress bar of the last box that has one
  BoxSave boxSave;            // the screen under the waiting box
};

// The one message-box state.
MessageBoxState& MessageBoxes();
void ResetMessageBoxes();

// Setters that cut a placeholder text to its capacity; a file name is
// shortened in the middle instead, and shortened again in a box's line
// where the whole of it would make the box wider than the work area.
void SetPlaceholderFile(std::string_view text);
void SetPlaceholderError(std::string_view text);
void SetPlaceholderM(std::string_view text);
void SetPlaceholderP(std::string_view text);

// Lays out the box (row or col 0: centred in the work area); unless
// measureOnly, draws it; if wait, saves the screen, waits for the answer and
// restores the screen. Returns the answer, 0 when not waiting.
KeyCode MessageBox(int row, int col, StringList message, bool wait, bool measureOnly);
// Nothing when gate is empty; otherwise a waiting box above whatever is open,
// which keeps its buttons, slots, regions and rectangle afterwards.
KeyCode ShowMessage(int row, int col, StringList message, std::string_view gate);
void DrawProgress(int done, int total);
void SaveBoxArea(BoxSave& save);
void RestoreBoxArea(BoxSave& save);

}  // namespace textui
