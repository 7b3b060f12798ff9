/*
 * Puts the game modules back to their starting state by calling their reset functions one after
 * another.
 */
#include "game/modules.h"

#include "game/board.h"
#include "game/critical.h"
#include "game/deck.h"
#include "game/exit.h"
#include "game/globals.h"
#include "game/graphics.h"
#include "game/hands.h"
#include "game/highscores.h"
#include "game/pages.h"
#include "game/pictures.h"
#include "game/play.h"
#include "game/popups.h"
#include "game/random.h"
#include "game/screenservices.h"

namespace game {

void ResetModules() {
  ResetCritical();
  ResetDeck();
  ResetExit();
  ResetGlobals();
  ResetGraphics();
  ResetGrid();
  ResetHands();
  ResetHighScores();
  ResetPages();
  // This overwrites the picture table without calling farfree; giving loaded library entries back
  // is the work of FreePictures.
  ResetPictures();
  ResetPlay();
  ResetPopUps();
  ResetRandom();
  ResetScreenServices();
}

}  // namespace game
