/*
 * Answers DOS critical errors with a boxed prompt while the game is in graphics mode, and passes
 * them to the earlier handler otherwise. The handler picks the wording and the allowed keys, the
 * prompt waits for one of those keys, and the resulting action code goes back to DOS in AL.
 * Installation must come first, because it records the handler used outside graphics mode.
 */
#include "game/critical.h"

#include <cctype>

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/globals.h"
#include "game/graphics.h"
#include "game/input.h"
#include "game/popups.h"
#include "game/textmode.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/vectors.h"

namespace game {

namespace {

constexpr int kPromptHeight = 28;
constexpr int kPromptPadding = 24;  // the width beyond the text
constexpr int kPromptTextX = 12;
constexpr int kPromptTextY = 10;

CriticalState g_critical;

bool GraphicsOn() { return Game().GraphicsEntered && !InTextMode(); }

// Keys other than those of the prompt's form are no answer.
constexpr std::uint8_t kNoAnswer = 0xFF;

std::uint8_t AnswerOf(char key, int mode) {
  if (key == 'R') return kCriticalRetry;
  if (key == 'A' && mode == kAbortRetry) return kCriticalAbort;
  if (key == 'I' && mode == kIgnoreRetry) return kCriticalIgnore;
  return kNoAnswer;
}

}  // namespace

CriticalState& Critical() { return g_critical; }

void ResetCritical() { g_critical = {}; }

void InstallCriticalErrorHandler() {
  // Read before the vector is replaced; in the other order, or on a second call, the chain would
  // lead back to this handler.
  g_critical.previous_handler = pc::GetVector(pc::kCriticalErrorVector);
  pc::SetVector(pc::kCriticalErrorVector, pc::InstallHandler(CriticalErrorHandler));
}

void CriticalErrorHandler(pc::Regs& regs) {
  if (!GraphicsOn()) {
    const pc::FarPtr previous = g_critical.previous_handler;
    // A bare IRET would return with AL unset, so the failure code is supplied here instead.
    if (previous.IsNull() || previous == pc::kRomIret) {
      regs.set_al(kCriticalFail);
    } else {
      pc::CallHandler(previous, regs);
    }
    return;
  }
  std::uint8_t answer = 0;
  // The device bit is tested first, so a device error offers abort even while the game is exiting.
  if ((regs.ah() & kCriticalOnDevice) != 0) {
    answer = CriticalErrorPrompt("Device error: A)bort, R)etry", kAbortRetry);
  } else if (Game().Exiting) {
    answer = CriticalErrorPrompt("Can't Save. Disk Error: I)gnore, R)etry", kIgnoreRetry);
  } else {
    answer = CriticalErrorPrompt("Disk Error: A)bort, R)etry", kAbortRetry);
  }
  if (answer == kCriticalAbort) {
    // DOS ends the program at once; the timer and the display go back first.
    engine::SD_Close();
    SetTextMode();
  }
  regs.set_al(answer);
}

std::uint8_t CriticalErrorPrompt(std::string_view text, int mode) {
  const engine::FontInfo& font = GameFont();
  const int width = engine::TextWidth(font, text) + kPromptPadding;
  const int x = (engine::kScreenWidth - width) / 2;
  // Centred, with inclusive far edges: a 100-pixel text gives width 124, x 258 to 381 and y 86 to
  // 113.
  const int y = (engine::kScreenHeight - kPromptHeight) / 2;
  const auto x1 = static_cast<std::uint16_t>(x);
  const auto y1 = static_cast<std::uint16_t>(y);
  const auto x2 = static_cast<std::uint16_t>(x + width - 1);
  const auto y2 = static_cast<std::uint16_t>(y + kPromptHeight - 1);

  engine::MouseHide();
  engine::ScreenImage& save = Graphics().ErrorBoxSave;
  // Uses the buffer the image already has, so nothing is allocated inside the error handler; the
  // pointer is hidden first to keep it out of the saved pixels.
  const bool saved = engine::SaveAreaInto(x1, y1, x2, y2, save) != 0;
  const std::uint8_t colors = Colors().PopUpColors;
  engine::SetTextColor(GameFont(), TextColor(colors));
  engine::SetTextBackground(GameFont(), BackgroundColor(colors));
  engine::FillRect(x1, y1, x2, y2, BackgroundColor(colors));
  engine::DrawFrame(x1, y1, x2, y2, TextColor(colors));
  engine::DrawText(font, static_cast<std::uint16_t>(x + kPromptTextX),
                   static_cast<std::uint16_t>(y + kPromptTextY), text);
  engine::MouseShow();

  std::uint8_t answer = kNoAnswer;
  while (answer == kNoAnswer) {
    while (!KeyWaiting()) pc::Halt();
    const std::uint8_t key = pc::KeyChar(ReadKeyWord());
    answer = AnswerOf(static_cast<char>(std::toupper(key)), mode);
  }

  engine::MouseHide();
  // After a failed save the buffer does not hold this area, so the box stays on screen.
  if (saved) engine::PutImage(x1, y1, 0, save);
  engine::MouseShow();
  return answer;
}

}  // namespace game
