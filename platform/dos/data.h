// Where DOS looks for data files a program opens by a relative name.
#pragma once

#include <string>

namespace pc::dos {

// Opening a relative name for reading that is not in the current directory
// tries this directory next; empty = no such directory.
void SetDataDirectory(std::string path);

// The program's own directory for files that are no user's document (see
// StateDirectory); empty = none.
void SetStateDirectory(std::string path);

}  // namespace pc::dos
