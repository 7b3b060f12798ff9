/*
 * Draws text boxes and collects the answers to them. ShowMessageBox records its position and, when
 * asked, saves the area beneath, which ClosePopUp or RestorePopUp puts back there. AskYesNo keeps
 * its own position but uses the same SavedPopUp, so one saved box can be open at a time. The
 * pointer is hidden before saving and drawing so that it does not end up in the saved picture. The
 * input waits poll and sleep in pc::Halt between polls.
 */
#include "game/popups.h"

#include <cctype>

#include "engine/mouse.h"
#include "game/globals.h"
#include "game/graphics.h"
#include "game/input.h"
#include "game/screenservices.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace game {

namespace {

constexpr int kQuestionHeight = 28;
// Twice kQuestionTextX, 2 x 29, which leaves equal space on both sides of the text.
constexpr int kQuestionPadding = 58;  // the width beyond the text
constexpr int kQuestionTextX = 29;
constexpr int kQuestionTextY = 10;
constexpr std::uint16_t kLeftButton = 0x0001;
constexpr std::uint16_t kRightButton = 0x0002;
constexpr std::uint8_t kBackspaceKey = pc::KeyChar(pc::kKeyBackspace);
constexpr std::uint8_t kLineFeedKey = pc::KeyChar(pc::kKeyCtrlEnter);

PopUpsState g_popups;

struct Box {
  std::uint16_t x1, y1, x2, y2;
};

// The far corner is inclusive: x 170 and width 300 give x2 = 469.
Box BoxAt(int x, int y, int width, int height) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
          static_cast<std::uint16_t>(x + width - 1), static_cast<std::uint16_t>(y + height - 1)};
}

int Centred(int extent, int screen) { return (screen - extent) / 2; }

// The box in its colours: background, frame, and the font set to draw on it.
void DrawBox(const Box& box, std::uint8_t colors, std::int16_t frame) {
  engine::FontInfo& font = GameFont();
  engine::SetTextColor(font, TextColor(colors));
  engine::SetTextBackground(font, BackgroundColor(colors));
  engine::FillRect(box.x1, box.y1, box.x2, box.y2, BackgroundColor(colors));
  engine::DrawFrame(box.x1, box.y1, box.x2, box.y2, frame);
}

void DrawBoxText(int x, int y, int width, std::string_view text) {
  const int left = x + kBoxMargin;
  const int area = width - 2 * kBoxMargin;
  int line_y = y + kBoxTextTop;
  // The bound includes text.size(), so a text that is empty or ends in a newline yields one last
  // empty line. After the final line start becomes size + 1 and the loop ends. An empty line draws
  // nothing but still moves down one pitch, which is how a leading newline lowers the text.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    int line_x = left;
    if (!line.empty() && line.front() == kCentreMark) {
      // The mark is taken off before the width is worked out, so it neither shows nor shifts the
      // line.
      line.remove_prefix(1);
      line_x = left + (area - kCharWidth * static_cast<int>(line.size())) / 2;
    }
    if (!line.empty()) {
      engine::DrawText(GameFont(), static_cast<std::uint16_t>(line_x),
                       static_cast<std::uint16_t>(line_y), line);
    }
    line_y += kLinePitch;
    start = end + 1;
  }
}

void RestoreSaved(int x, int y) {
  engine::PutImage(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0,
                   g_popups.SavedPopUp);
  // The saved picture is used up here, so each restore needs a save before it.
  engine::FreeImage(g_popups.SavedPopUp);
}

void Cursor(int x, int y, std::int16_t colour) {
  engine::FillRect(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                   static_cast<std::uint16_t>(x + kCharWidth - 1),
                   static_cast<std::uint16_t>(y + kCharWidth - 1), colour);
}

}  // namespace

PopUpsState& PopUps() { return g_popups; }

void ResetPopUps() { g_popups = {}; }

void ShowMessageBox(int x, int y, int width, int height, std::string_view text, bool save,
                    std::uint8_t colors) {
  if (x < 0) x = Centred(width, engine::kScreenWidth);
  if (y < 0) y = Centred(height, engine::kScreenHeight);
  // Stored even when nothing is saved, because callers place further drawing and input relative to
  // PopUpX() and PopUpY().
  g_popups.PopUpX = x;
  g_popups.PopUpY = y;
  const Box box = BoxAt(x, y, width, height);
  engine::MouseHide();
  if (save) engine::SaveArea(box.x1, box.y1, box.x2, box.y2, g_popups.SavedPopUp);
  // The mask picks which bits of the box colours form the frame colour: 0x1F with mask 0x0F gives
  // 0x0F, and mask 0 gives 0.
  DrawBox(box, colors, static_cast<std::int16_t>(colors & g_popups.FrameColorMask));
  DrawBoxText(x, y, width, text);
  engine::MouseShow();
}

void ClosePopUp() {
  engine::MouseHide();
  RestorePopUp();
  engine::MouseShow();
}

void RestorePopUp() { RestoreSaved(g_popups.PopUpX, g_popups.PopUpY); }

void SetFrameColorMask(std::uint16_t mask) { g_popups.FrameColorMask = mask; }

int PopUpX() { return g_popups.PopUpX; }

int PopUpY() { return g_popups.PopUpY; }

KeyOrClick WaitForKeyOrClick() {
  GlobalsState& game = Game();
  for (;;) {
    engine::MouseRead(game.mouse);
    // Other buttons are masked out, so they neither answer nor keep the mouse from being armed.
    const std::uint16_t buttons = game.mouse.buttons & (kLeftButton | kRightButton);
    if (buttons == 0) {
      game.MouseArmed = true;
    } else if (game.MouseArmed) {
      game.MouseArmed = false;
      // Key 0 tells the caller that this was a click and that buttons holds the answer.
      return {0, buttons};
    }
    if (KeyWaiting()) return {ReadKeyWord(), 0};
    pc::Halt();
  }
}

char AskYesNo(std::string_view text) {
  const int width = kCharWidth * static_cast<int>(text.size()) + kQuestionPadding;
  const int x = Centred(width, engine::kScreenWidth);
  const int y = Centred(kQuestionHeight, engine::kScreenHeight);
  const Box box = BoxAt(x, y, width, kQuestionHeight);
  const std::uint8_t colors = Colors().PopUpColors;
  engine::MouseHide();
  engine::SaveArea(box.x1, box.y1, box.x2, box.y2, g_popups.SavedPopUp);
  DrawBox(box, colors, TextColor(colors));
  engine::DrawText(GameFont(), static_cast<std::uint16_t>(x + kQuestionTextX),
                   static_cast<std::uint16_t>(y + kQuestionTextY), text);
  // During an exit the question is drawn but not asked: the box stays on the screen, the pointer
  // stays hidden, and 0 is neither 'Y' nor 'N'.
  if (Game().Exiting) return 0;

  engine::MouseShow();
  FlushKeys();
  char answer = 0;
  while (answer != 'Y' && answer != 'N') {
    const KeyOrClick input = WaitForKeyOrClick();
    if (input.key == 0) {
      answer = (input.buttons & kRightButton) != 0 ? 'N' : 'Y';
    } else {
      // An extended key gives character 0 and Esc is no answer either, so the loop goes on; 'y'
      // and 'n' count as their capitals.
      answer = static_cast<char>(std::toupper(pc::KeyChar(input.key)));
    }
  }
  engine::MouseHide();
  RestoreSaved(x, y);
  if (Game().GameState < kStateDeal) engine::MouseShow();
  return answer;
}

// Edits the caller's string in place and returns the key that ended it, Enter or Esc. Esc does not
// undo the edits, so the caller must look at the result before using the text.
std::uint8_t ReadLine(int x, int y, std::string& text, int max_length, std::uint8_t colors) {
  engine::FontInfo& font = GameFont();
  engine::SetTextColor(font, TextColor(colors));
  engine::SetTextBackground(font, BackgroundColor(colors));
  engine::MouseHide();
  if (!text.empty()) {
    engine::DrawText(font, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), text);
  }
  // The position follows from the current length of the text, so the old cursor must be erased
  // before the text changes and the new one drawn after.
  const auto cursor_x = [&] { return x + kCharWidth * static_cast<int>(text.size()); };
  Cursor(cursor_x(), y, TextColor(colors));

  std::uint8_t ended = 0;
  while (ended == 0) {
    while (!KeyWaiting()) pc::Halt();
    const std::uint8_t key = pc::KeyChar(ReadKeyWord());
    if (key == 0 || key == kLineFeedKey) continue;  // extended keys and line feeds
    if (key == kEnterKey || key == kEscKey) {
      ended = key;
    } else if (key == kBackspaceKey) {
      if (text.empty()) continue;
      Cursor(cursor_x(), y, BackgroundColor(colors));
      text.pop_back();
      // This also wipes the deleted character: from three characters, the cursor moves from the
      // fourth place to the third and covers what stood there.
      Cursor(cursor_x(), y, TextColor(colors));
    } else if (static_cast<int>(text.size()) < max_length) {
      Cursor(cursor_x(), y, BackgroundColor(colors));
      const auto character = static_cast<char>(key);
      engine::DrawText(font, static_cast<std::uint16_t>(cursor_x()), static_cast<std::uint16_t>(y),
                       std::string_view(&character, 1));
      text.push_back(character);
      Cursor(cursor_x(), y, TextColor(colors));
    }
  }
  engine::MouseShow();
  return ended;
}

}  // namespace game
