/*
 * Drives the game one tick at a time. A pass takes a waiting key or else looks at the mouse, and
 * both routes lead to RunAction, while GameStep uses the same KeyHit and KeyCode for steering.
 * Actions run to completion inside the pass, so the game stands still until they return.
 */
#include "game/mainloop.h"

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/exit.h"
#include "game/globals.h"
#include "game/highscores.h"
#include "game/input.h"
#include "game/play.h"
#include "game/screenservices.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace game {

namespace {

constexpr int kPanelLeft = 76;
constexpr int kPanelTop = 80;
constexpr int kButtonWidth = 92;
constexpr int kButtonHeight = 14;
constexpr int kButtons = 6;

constexpr std::uint16_t kLeftButton = 0x0001;

void ReadKey() {
  GlobalsState& game = Game();
  game.KeyHit = true;
  const std::uint16_t key = ReadKeyWord();
  const std::uint8_t character = pc::KeyChar(key);
  const bool extended = character == 0;
  // Extended keys have character 0, so their scan code is kept instead and GameStep can compare a
  // single byte.
  game.KeyCode = extended ? pc::ScanCode(key) : character;
  if (extended) {
    switch (game.KeyCode) {
      case pc::ScanCode(pc::kKeyF1):
        RunAction(Action::Help);
        break;
      case pc::ScanCode(pc::kKeyF2):
        RunAction(Action::Sound);
        break;
      case pc::ScanCode(pc::kKeyF4):
        RunAction(Action::NewGame);
        break;
      case pc::ScanCode(pc::kKeyF6):
        RunAction(Action::Scores);
        break;
      case pc::ScanCode(pc::kKeyF9):
        RunAction(Action::About);
        break;
      default:
        break;
    }
  } else if (game.KeyCode == kEscKey) {
    RunAction(Action::Quit);
  }
}

void ReadMouse() {
  GlobalsState& game = Game();
  engine::MouseRead(game.mouse);
  if ((game.mouse.buttons & kLeftButton) == 0) {
    game.MouseArmed = true;
  } else if (game.MouseArmed) {
    game.MouseArmed = false;
    PanelClick(game.mouse.x, game.mouse.y);
  }
}

// Sleeps until the 70 Hz tick has moved on from the last pass.
void WaitForTick() {
  GlobalsState& game = Game();
  while (game.LastTick + 1 > engine::SD_TickCount()) pc::Halt();
  // The counter is read again rather than LastTick advanced by one, so ticks lost in a long pass
  // are dropped: with LastTick 100 and the counter at 105 there is no sleep and LastTick becomes
  // 105.
  game.LastTick = engine::SD_TickCount();
}

}  // namespace

void RunAction(Action action) {
  const ScreenServices& screens = *Screens();
  switch (action) {
    case Action::Help:
      screens.ShowHelp();
      break;
    case Action::Sound:
      screens.ToggleSound();
      break;
    case Action::NewGame:
      ChooseGame();
      break;
    case Action::Scores:
      ShowScores();
      break;
    case Action::About:
      screens.ShowAbout();
      break;
    case Action::Quit:
      if (screens.AskYesNo("Are you sure you want to quit (Y/N)?") == 'Y')
        Game().GameState = kStateQuit;
      // Cleared after either answer, so that after a No the next window close asks again instead
      // of ending the game.
      Game().CloseAsked = false;
      break;
  }
}

void PanelClick(std::uint16_t x, std::uint16_t y) {
  const int dx = x - kPanelLeft;
  const int dy = y - kPanelTop;
  // The signs are tested first because division truncates towards zero: dy = -5 would otherwise
  // give button 0. A click at (100, 110) has dx 24 and dy 30, and 30 / 14 = 2 picks NewGame.
  if (dx < 0 || dy < 0 || dx / kButtonWidth != 0 || dy / kButtonHeight >= kButtons) return;
  RunAction(static_cast<Action>(dy / kButtonHeight));
}

void MainLoopPass() {
  GlobalsState& game = Game();
  // Cleared on each pass so that a key steers the card once.
  game.KeyHit = false;
  if (KeyWaiting()) {
    ReadKey();
  } else if (engine::Mouse().MousePresent) {
    ReadMouse();
  }
  if (game.GameState > kStateIdle) GameStep();
  WaitForTick();
}

void MainLoop() {
  while (Game().GameState > kStateQuit) MainLoopPass();
}

void HostQuit(pc::QuitReason reason, int status) {
  if (reason == pc::QuitReason::Close && !Game().CloseAsked) {
    Game().CloseAsked = true;
    pc::PushKey(pc::kKeyEsc);
    return;
  }
  GameExit("", status);
}

}  // namespace game
