#include "game/globals.h"

namespace game {

namespace {

GameGlobals globals;

}  // namespace

GameGlobals& Game() { return globals; }
void ResetGame() { globals = {}; }

}  // namespace game
