#include "game/globals.h"

namespace game {

namespace {

GlobalsState g_globals;

}  // namespace

GlobalsState& Game() { return g_globals; }
void ResetGlobals() { g_globals = {}; }

}  // namespace game
