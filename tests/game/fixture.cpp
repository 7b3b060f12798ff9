/*
 * Puts a test on a freshly reset machine with a recording double in place of the game's screens.
 * The double's functions write what they are asked to do into one log shared by the whole file,
 * and take scripted answers and lines from the same log. PowerOn empties that log, so scripts have
 * to be queued after it. The remaining helpers prepare what the game finds around it: the clock, a
 * host shell and sound files.
 */
#include "fixture.h"

#include <string_view>

#include "engine/modules.h"
#include "engine/video.h"
#include "game/globals.h"
#include "game/highscores.h"
#include "game/modules.h"
#include "platform/program.h"
#include "shell/modules.h"

namespace {

ScreensLog log_;

constexpr int kPopUpX = 170;
constexpr int kPopUpY = 86;

// The lambdas capture nothing and reach the log at file scope.
const game::ScreenServices kDouble{
    .LoadGraphicsSet =
        [](std::uint16_t mode) {
          log_.graphics_sets.push_back(mode);
          game::ReadHighScores();
          engine::InitGraphics(mode);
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
          // While the game is exiting the question is logged, but no scripted answer is used up.
          if (game::Game().Exiting) return '\0';
          if (log_.answers.empty()) return 'N';
          const char answer = log_.answers.front();
          log_.answers.pop_front();
          return answer;
        },
    .ReadLine =
        [](int, int, std::string& text, int max_length, std::uint8_t) {
          log_.line_starts.push_back(text);
          if (log_.lines.empty()) return game::kEnterKey;
          auto [edited, key] = log_.lines.front();
          log_.lines.pop_front();
          // A scripted line longer than the field is cut to max_length, as typing could not exceed
          // it.
          text = edited.substr(0, static_cast<std::size_t>(max_length));
          return key;
        },
    .ShowHelp = [] { ++log_.help; },
    .ShowAbout = [] { ++log_.about; },
};

}  // namespace

ScreensLog& Log() { return log_; }

void SetTimeOfDay(std::uint32_t seconds) {
  // Rounded up, so that the clock does not show the second before: second 1 gives 19 ticks, or
  // 1.04 s, where 18 would be 0.99 s. The product passes 32 bits from second 3600 on, hence the
  // 64-bit arithmetic.
  const std::uint64_t ticks = (std::uint64_t{seconds} * 1193182 + 65535) / 65536;
  pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, static_cast<std::uint32_t>(ticks));
}

void InstallHostShell(std::uint8_t card_type, std::uint8_t flags) {
  constexpr pc::FarPtr kSignature{0x7000, 0x0100};
  constexpr pc::FarPtr kBlock{0x7000, 0x0200};
  // The explicit length keeps the closing zero in the view; without it the text would end at 8
  // characters.
  constexpr std::string_view kText("DravLund\0", 9);
  for (std::size_t i = 0; i < kText.size(); ++i) {
    pc::Poke(kSignature.seg, static_cast<std::uint16_t>(kSignature.off + i),
             static_cast<std::uint8_t>(kText[i]));
  }
  pc::Poke(kBlock.seg, kBlock.off + 2, card_type);
  pc::Poke(kBlock.seg, kBlock.off + 6, flags);
  pc::SetVector(0x60, pc::InstallHandler([kSignature, kBlock](pc::Regs& regs) {
                  // Function 2 answers with the signature's address in ES:BX, any other with the
                  // block that holds the card type at offset 2 and the flags at 6.
                  const pc::FarPtr answer = regs.ah() == 2 ? kSignature : kBlock;
                  regs.es = answer.seg;
                  regs.bx = answer.off;
                }));
}

void GameTest::WriteSoundFiles() const {
  // Six one-step speaker sounds, then six one-step FM sounds.
  const std::vector<std::uint8_t> speaker{1, 0, 0, 0, 1, 0, 20};
  std::vector<std::uint8_t> fm{1, 0, 0, 0, 1, 0};
  const std::vector<std::uint8_t> instrument{1, 1, 16, 0, 0xF0, 0xF0, 0x77, 0x77,
                                             0, 0, 0,  0, 0,    0,    0,    0};
  fm.insert(fm.end(), instrument.begin(), instrument.end());
  fm.push_back(4);    // block
  fm.push_back(100);  // F-number
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> offsets;
  auto offset = [&offsets](std::size_t at) {
    // Offsets are four bytes, lowest first.
    for (int b = 0; b < 4; ++b) offsets.push_back(static_cast<std::uint8_t>(at >> (8 * b)));
  };
  for (int chunk = 0; chunk < 12; ++chunk) {
    offset(data.size());
    const auto& sound = chunk < 6 ? speaker : fm;
    data.insert(data.end(), sound.begin(), sound.end());
  }
  // A thirteenth offset marks the end, so the last chunk has a length too: six chunks of 7 bytes
  // and six of 24 end at 186.
  offset(data.size());
  temp_.Put("AUDIOHED.ZDL", offsets);
  temp_.Put("AUDIOT.ZDL", data);
}

void GameTest::SetUp() {
  temp_.Enter();
  PowerOn({});
}

// The front end is a member of the fixture, so the machine must let go of it before it is
// destroyed.
void GameTest::TearDown() { pc::SetFrontEnd(nullptr); }

void GameTest::PowerOn(const pc::Config& config) {
  // Machine and modules are reset before the double and the front end are installed, so both are
  // in place when the test goes on. Tests also call this between the cases of a loop.
  pc::Reset(config);
  engine::ResetModules();
  game::ResetModules();
  shell::ResetModules();
  log_ = {};
  game::InstallScreens(&kDouble);
  front_end_.Clear();
  front_end_.idles = 0;
  pc::SetFrontEnd(&front_end_);
}
