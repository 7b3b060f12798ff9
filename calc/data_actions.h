// Saving the figures to a data file and loading them back, with the file
// dialog, the overwrite question, the disk error box and the status texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "textui/input.h"

namespace calc {

// The Save and Load menu actions; they return the key that ended the dialog.
textui::KeyCode SaveDataFile();
textui::KeyCode LoadDataFile();

// Writes every value into the file `name` in `directory` and reports the
// outcome in the status box; true when the file holds them all. The values
// go first to a spare file, created under a fresh name and never through a
// link, beside the file (or, in a directory that may not be written, in the
// program's own directory); a new file gets its name only once all of it is
// written and flushed. An existing file is replaced by a rename where that
// loses nothing of it, else written in place from the spare after a copy of
// it is put aside, keeping owner, group, mode, hard links and, for a link,
// its target; a failure or Cancel leaves it as it was. Spares that earlier
// saves left behind are removed first.
bool WriteDataFile(std::string_view directory, std::string_view name);
// Reads every value from the file; true when all were read. A cancelled
// load keeps the values read before the failure.
bool ReadDataFile(std::string_view directory, std::string_view name);

// A file of our own in the directory (ending in "/", or empty for the current
// one), created under a name nothing had, not even a link; `path` is its
// name. Failing when every name is taken.
pc::dos::Result CreateSpare(std::string_view directory, std::string& path);

}  // namespace calc
