// The about text of the calculator, a marked-up string list. Its version line
// is the first line holding "ersion"; the line above it is the program's title.
#pragma once

#include "textui/stringlist.h"

namespace textui {

StringList AboutText();

}  // namespace textui
