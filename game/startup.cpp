/*
 * Brings the program from its command line to the main loop. Switches are read first, then a host
 * shell may turn the mouse and sound off; both write into one StartupChoices, while the video mode
 * and the shell's presence live in the shared Game() state. Sound and video mode are settled from
 * these before the pictures are loaded and the playing screen is drawn. Each way out of the
 * program here goes through GameExit.
 */
#include "game/startup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/fatal.h"
#include "engine/mouse.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "game/exit.h"
#include "game/globals.h"
#include "game/input.h"
#include "game/mainloop.h"
#include "game/play.h"
#include "game/random.h"
#include "game/screenservices.h"
#include "game/textmode.h"
#include "platform/machine.h"
#include "shell/host_shell.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kVersionText{
    "",
    "ZANDOLE        Version 1.00    Revision 3",
    "",
    "     /C or /M    Force use of CGA mode.",
    "     /E    /V    Force use of EGA mode.",
    "     /PCSP       Force use of PC speaker.",
    "     /NOMOUSE    Turn mouse detection off.",
    "     /S          Start program with sound off.",
    "     /VER or /?  Display version and parameter info.",
};

constexpr std::array<std::string_view, 4> kMagazineText{
    "",
    " ZANDOLE       Version 1.00    Revision 3",
    "",
    "  /CHANGE  Allow block chnages using up/down arrow.",
};

constexpr std::string_view kNoDisplayText =
    "This program requires CGA or EGA to run.\n"
    "Use /CGA or /EGA to force use of that mode.\n"
    "\n"
    "Press a key to continue.\n";

constexpr std::uint16_t kFrameColorMask = 15;
constexpr std::uint16_t kPanelLeft = 76;
constexpr std::uint16_t kPanelTop = 81;
constexpr std::uint16_t kPanelRight = 166;
constexpr std::uint16_t kPanelBottom = 163;

// Only the argument is raised to capitals, so `word` must be given in capitals: "/vsl" matches
// "/VSL". The size test comes first because std::equal reads as many characters from `word` as the
// argument has.
bool SameWord(std::string_view argument, std::string_view word) {
  return argument.size() == word.size() &&
         std::equal(argument.begin(), argument.end(), word.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

template <std::size_t N>
[[noreturn]] void PrintAndLeave(const std::array<std::string_view, N>& lines) {
  for (std::string_view line : lines) {
    pc::ConsoleWrite(line);
    pc::ConsoleWrite("\n");
  }
  GameExit();
}

// Mode 6 for the CGA-class cards 1 and 2, mode 14 for 3 and 4, else 0.
std::uint16_t ModeForCard(unsigned card) {
  if (card == 1 || card == 2) return kCgaVideoMode;
  if (card == 3 || card == 4) return kEgaVideoMode;
  return 0;
}

void ShowPlayingScreen() {
  const ScreenServices& screens = *Screens();
  // The mask 15 lets all four colour bits of a box frame through; under the title's 7, colour 12
  // would come out as 4.
  screens.SetFrameColorMask(kFrameColorMask);
  screens.PutPicture(kBackgroundPicture, 0, 0);
  // Needs the bare background picture on the screen, so it follows PutPicture and comes before the
  // pointer is shown.
  screens.CaptureCellBackgrounds();
  ResetBoard();
  engine::MouseShow();
  engine::MouseConfine(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
  FlushKeys();
}

}  // namespace

// Arguments are taken in order and a later one overrides an earlier one: "/E /C" ends in the CGA
// mode.
void ReadSwitches(const std::vector<std::string>& arguments, StartupChoices& choices) {
  GlobalsState& game = Game();
  for (const std::string& argument : arguments) {
    if (SameWord(argument, "/E") || SameWord(argument, "/V")) {
      game.VideoMode = kEgaVideoMode;
    } else if (SameWord(argument, "/C") || SameWord(argument, "/M")) {
      game.VideoMode = kCgaVideoMode;
    } else if (SameWord(argument, "/PCSP")) {
      engine::SD_DisableAdLib();
    } else if (SameWord(argument, "/NOMOUSE")) {
      choices.mouse_wanted = false;
    } else if (SameWord(argument, "/S")) {
      choices.sound_wanted = false;
    } else if (SameWord(argument, "/VER") || SameWord(argument, "/?")) {
      PrintAndLeave(kVersionText);
    } else if (SameWord(argument, "/VSL")) {
      PrintAndLeave(kMagazineText);
    } else if (SameWord(argument, "/CHANGE")) {
      game.AllowCardChange = true;
    }
  }
}

void AskHostShell(StartupChoices& choices) {
  GlobalsState& game = Game();
  game.ShellPresent = shell::ShellDetect();
  if (!game.ShellPresent) return;
  if (!shell::ShellMouseAllowed()) choices.mouse_wanted = false;
  if (!shell::ShellSoundAllowed()) choices.sound_wanted = false;
}

void StartSound(const StartupChoices& choices) {
  const int device = engine::Sound().SD_AdLibPresent ? engine::kSoundAdLib : engine::kSoundSpeaker;
  // The device is selected for loading even when sound is not wanted, so ToggleSound can later
  // switch to a device whose sounds are there.
  engine::SD_SelectDevice(device);
  engine::SD_LoadSounds();
  engine::SD_SelectDevice(choices.sound_wanted ? device : engine::kSoundOff);
}

void ChooseVideoMode() {
  GlobalsState& game = Game();
  // A mode set by a switch skips the detection, and with it the message below.
  if (game.VideoMode == 0) {
    engine::DetectVideoCard();
    game.VideoMode = ModeForCard(engine::Video().VideoCard);
    // An unknown adapter ends the program only if no shell names a card either; with a shell card
    // type of 3 the start goes on and gets mode 14 below.
    if (game.VideoMode == 0 && !(game.ShellPresent && shell::ShellCardType() != 0)) {
      SetTextMode();
      pc::ConsoleWrite(kNoDisplayText);
      WaitKeyOrClick();
      GameExit({}, kExitFailed);
    }
  }
  if (game.ShellPresent) {
    // Replaces a switch's or the adapter's mode; a card type outside 1 to 4 gives 0 and ends the
    // program.
    game.VideoMode = ModeForCard(shell::ShellCardType());
    if (game.VideoMode == 0) {
      game.ShellPresent = false;
      GameExit("Invalid card type from shell.");
    }
  }
}

int ZandoleMain(const std::vector<std::string>& arguments) {
  // Both handlers are set before the first engine call, so a failure or a quit during start-up
  // already finds them.
  engine::SetFatalHandler(GameExit);
  pc::SetQuitHandler(HostQuit);
  engine::SD_OpenAudio();
  engine::SD_Init();
  StartupChoices choices;
  // Must run before StartSound, which reads the AdLib flag after /PCSP has had its effect.
  ReadSwitches(arguments, choices);
  AskHostShell(choices);
  // Waits until the switches and the shell have both had their say.
  if (choices.mouse_wanted) engine::MouseReset();
  StartSound(choices);
  ChooseVideoMode();
  SeedRandom();
  Screens()->LoadGraphicsSet(Game().VideoMode);
  ShowPlayingScreen();
  MainLoop();
  engine::MouseHide();
  // Does not return, hence no return value here.
  GameExit();
}

}  // namespace game
