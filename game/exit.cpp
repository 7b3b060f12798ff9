#include "game/exit.h"

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/globals.h"
#include "game/highscores.h"
#include "game/screenservices.h"
#include "game/textmode.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace game {

namespace {

struct ExitState {
  // A fatal error inside the exit itself only prints and ends.
  bool in_progress = false;
};

ExitState g_exit;

[[noreturn]] void PrintAndEnd(const std::string& message, int status) {
  if (!message.empty()) {
    pc::ConsoleWrite(message);
    if (message.back() != '\n') pc::ConsoleWrite("\n");
  }
  g_exit.in_progress = false;
  pc::dos::Exit(status);
}

}  // namespace

void ResetExit() { g_exit = {}; }

void GameExit(const std::string& message) {
  GameExit(message, message.empty() ? kExitOk : kExitFailed);
}

void GameExit(const std::string& message, int status) {
  if (g_exit.in_progress) PrintAndEnd(message, status);
  g_exit.in_progress = true;

  GlobalsState& game = Game();
  game.Exiting = true;
  engine::MouseHide();
  SaveHighScores();
  if (game.ShellPresent && game.GraphicsEntered) {
    Screens()->AskYesNo("Returning to menu. Please wait.");
  } else {
    engine::MouseReset();
    // A run that never left text mode keeps what it printed on the screen.
    if (!InTextMode()) SetTextMode();
  }
  engine::SD_Close();
  engine::SD_CloseAudio();
  if (Screens() != nullptr) Screens()->FreePictures();
  PrintAndEnd(message, status);
}

}  // namespace game
