/*
 * Holds one pointer to the installed screen table, null until InstallScreens sets it.
 */
#include "game/screens.h"

namespace game {

namespace {

const ScreenServices* installed = nullptr;

}  // namespace

void InstallScreens(const ScreenServices* services) { installed = services; }
const ScreenServices* Screens() { return installed; }

}  // namespace game
