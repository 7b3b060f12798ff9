// Saving the figures to a data file and loading them back, with the file
// dialog, the overwrite question, the disk error box and the status texts.
#pragma once

#include <string>
#include <string_view>

#include "textui/input.h"

namespace calc {

// The Save and Load menu actions; they return the key that ended the dialog.
textui::KeyCode SaveDataFile();
textui::KeyCode LoadDataFile();

// Writes every value into the file `name` in `directory` and reports the
// outcome in the status box; true when the file holds them all. A new file
// gets its name only once all of it is written and flushed. An existing
// file is written in place, keeping its permissions and, for a link, its
// target; it is copied aside first and put back if the save fails or is
// cancelled, so that it is left as it was.
bool WriteDataFile(std::string_view directory, std::string_view name);
// Reads every value from the file; true when all were read. A cancelled
// load keeps the values read before the failure.
bool ReadDataFile(std::string_view directory, std::string_view name);

// A name in the directory (ending in "/", or empty for the current one) that
// no file has, for a file of our own.
std::string SpareName(std::string_view directory);

}  // namespace calc
