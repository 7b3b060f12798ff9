// The run time's I/O result: the code the last failed file or printer
// operation left pending, and its message as the error boxes show it
// through the ^E placeholder.
#pragma once

#include <cstdint>
#include <string_view>

#include "textui/strings.h"

namespace textui {

struct ErrorTextState {
  std::uint16_t IoResult = 0;  // pending until taken; 0 = none
};

// The one error-text state.
ErrorTextState& ErrorTexts();
void ResetErrorTexts();

// Records the result of an I/O operation: a failure stays pending until it
// is taken (a later failure replaces it); success leaves it as it is.
void NoteIoResult(std::uint16_t code);
// The pending result, cleared.
std::uint16_t TakeIoResult();

// The message of a result code; "Unknown Error." for a code not in the table.
std::string_view ErrorMessage(std::uint16_t code);

// Takes the pending result. None: PlaceholderError becomes empty. Otherwise
// the DOS disk buffers are reset and PlaceholderError holds the message.
// Returns PlaceholderError.
ShortStr ErrorText();

}  // namespace textui
