#include "fixture.h"

#include <unistd.h>

#include "engine/fatal.h"
#include "engine/mouse.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "game/board.h"
#include "game/deck.h"
#include "game/globals.h"
#include "game/hands.h"
#include "game/highscores.h"
#include "game/play.h"
#include "game/random.h"
#include "platform/program.h"
#include "shell/host_shell.h"

namespace {

ScreensLog log_;

constexpr int kPopUpX = 170;
constexpr int kPopUpY = 86;

const game::ScreenServices kDouble{
    .LoadGraphicsSet =
        [](std::uint16_t mode) {
          log_.graphics_sets.push_back(mode);
          game::ReadHighScores();
          game::Game().GraphicsEntered = true;
        },
    .SetFrameColorMask = [](std::uint16_t) {},
    .CaptureCellBackgrounds = [] {},
    .FreePictures = [] { ++log_.freed; },
    .PutPicture =
        [](int index, int x, int y) {
          log_.pictures.push_back({index, x, y});
        },
    .SizeOfPicture =
        [](int) {
          return game::PictureSize{56, 28};
        },
    .PutCellBackground = [](int column, int row) { log_.backgrounds.emplace_back(column, row); },
    .DrawSoundIcon = [] { ++log_.sound_icons; },
    .ToggleSound = [] { ++log_.toggles; },
    .ShowMessageBox = [](int, int, int, int, std::string_view text, bool,
                         std::uint8_t) { log_.boxes.emplace_back(text); },
    .ClosePopUp = [] { ++log_.closed; },
    .PopUpX = [] { return kPopUpX; },
    .PopUpY = [] { return kPopUpY; },
    .PopUpColors = [] { return std::uint8_t{0x8B}; },
    .AskYesNo =
        [](std::string_view text) {
          log_.questions.emplace_back(text);
          if (game::Game().Exiting) return '\0';
          if (log_.answers.empty()) return 'N';
          const char answer = log_.answers.front();
          log_.answers.pop_front();
          return answer;
        },
    .ReadLine =
        [](int, int, std::string& text, int max_length, std::uint8_t) {
          if (log_.lines.empty()) return game::kEnterKey;
          auto [typed, key] = log_.lines.front();
          log_.lines.pop_front();
          text = (text + typed).substr(0, static_cast<std::size_t>(max_length));
          return key;
        },
    .ShowHelp = [] { ++log_.help; },
    .ShowAbout = [] { ++log_.about; },
};

}  // namespace

ScreensLog& Log() { return log_; }

void ScriptedFrontEnd::Idle(pc::Ticks until) {
  constexpr long kPatience = 1'000'000;
  if (++idles > kPatience) throw std::runtime_error("the game waits for input that never comes");
  if (!script.empty()) {
    const auto step = script.front();
    script.pop_front();
    step();
    return;
  }
  pc::AdvanceVirtualTime(until);
}

void SetTimeOfDay(std::uint32_t seconds) {
  const std::uint64_t ticks = (std::uint64_t{seconds} * 1193182 + 65535) / 65536;
  pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, static_cast<std::uint32_t>(ticks));
}

void GameTest::SetUp() {
  previous_directory_ = std::filesystem::current_path();
  char name[] = "/tmp/game_test_XXXXXX";
  directory_ = mkdtemp(name);
  std::filesystem::current_path(directory_);
  PowerOn({});
}

void GameTest::TearDown() {
  pc::SetFrontEnd(nullptr);
  std::filesystem::current_path(previous_directory_);
  std::filesystem::remove_all(directory_);
}

void GameTest::PowerOn(const pc::Config& config) {
  pc::Reset(config);
  game::ResetGame();
  game::ResetBoardState();
  game::ResetDeck();
  game::ResetRandom();
  game::ResetHands();
  game::ResetPlay();
  game::ResetHighScores();
  Sound() = {};
  ResetMouse();
  ResetVideo();
  shell::ResetShell();
  SetFatalHandler(nullptr);
  log_ = {};
  game::InstallScreens(&kDouble);
  front_end_.script.clear();
  front_end_.idles = 0;
  pc::SetFrontEnd(&front_end_);
}
