// The game's name, shown at the top of the title and about boxes.
#pragma once

#include "tools/artgen/canvas.h"

namespace artgen {

Canvas GameName(bool cga);

}  // namespace artgen
