// The game's own screens as the table the rules and the main loop draw through.
#pragma once

#include "game/screenservices.h"

namespace game {

const ScreenServices& GameScreens();

}  // namespace game
