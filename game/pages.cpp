/*
 * Shows multi-page texts and the title or about box on top of the pop-up functions. ShowPages
 * turns input into a one-byte command, moves a page index by it and redraws the box when the index
 * has changed. ShowAbout keeps a flag in the shared state, so its first call draws the title and
 * returns at once, while later calls wait and then restore the screen.
 */
#include "game/pages.h"

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/globals.h"
#include "game/graphics.h"
#include "game/input.h"
#include "game/pagetexts.h"
#include "game/pictures.h"
#include "game/popups.h"
#include "game/screenservices.h"
#include "platform/keys.h"

namespace game {

namespace {

constexpr std::uint8_t kSpaceKey = pc::KeyChar(pc::kKeySpace);
constexpr std::uint8_t kHomeKey = pc::ScanCode(pc::kKeyHome);
constexpr std::uint8_t kUpKey = pc::ScanCode(pc::kKeyUp);
constexpr std::uint8_t kPgUpKey = pc::ScanCode(pc::kKeyPgUp);
constexpr std::uint8_t kEndKey = pc::ScanCode(pc::kKeyEnd);
constexpr std::uint8_t kDownKey = pc::ScanCode(pc::kKeyDown);
constexpr std::uint8_t kPgDnKey = pc::ScanCode(pc::kKeyPgDn);
constexpr std::uint16_t kRightButton = 0x0002;

constexpr int kAboutBoxY = 10;
constexpr int kAboutBoxWidth = 300;
constexpr int kAboutBoxHeight = 121;
constexpr int kGameNameTop = 2;  // below the box's top edge
constexpr int kTitleSound = 2;

PagesState g_pages;

// A click turns the page with the left button and leaves with the right; a
// key acts by its character or, for an extended key, its scan code.
std::uint8_t PageCommand() {
  const KeyOrClick input = WaitForKeyOrClick();
  if (input.key == 0) return (input.buttons & kRightButton) != 0 ? kEscKey : kPgDnKey;
  const std::uint8_t character = pc::KeyChar(input.key);
  // Character and scan code share one byte, so a capital 'G' acts as Home, whose scan code is also
  // 47h.
  return character != 0 ? character : pc::ScanCode(input.key);
}

void DrawGameName() {
  // PopUpY() is the position ShowMessageBox stored last, so the box has to be drawn before the
  // name.
  const engine::ScreenImage& name = PictureSet().Pictures[kGameNamePicture];
  PutPicture(kGameNamePicture, engine::kScreenWidth / 2 - name.width / 2, PopUpY() + kGameNameTop);
}

}  // namespace

PagesState& Pages() { return g_pages; }

void ResetPages() { g_pages = {}; }

void ShowPages(std::span<const std::string_view> pages, std::uint8_t colors) {
  // The list must hold at least one page, since pages[0] is drawn before any key is read.
  const int last = static_cast<int>(pages.size()) - 1;
  int page = 0;
  int shown = -1;
  for (;;) {
    // Up on the first page leaves the index alone and draws nothing. The screen is saved with the
    // first page only, while shown is still -1; saving again would store the box itself, and
    // closing would put back a page instead of the screen beneath.
    if (page != shown) {
      ShowMessageBox(-1, -1, kPageBoxWidth, kPageBoxHeight, pages[static_cast<std::size_t>(page)],
                     shown < 0, colors);
      shown = page;
    }
    FlushKeys();
    switch (PageCommand()) {
      case kEscKey:
      case kSpaceKey:
        ClosePopUp();
        return;
      case kHomeKey:
        page = 0;
        break;
      case kUpKey:
      case kPgUpKey:
        if (page > 0) --page;
        break;
      case kEndKey:
        page = last;
        break;
      case kDownKey:
      case kPgDnKey:
        if (page < last) ++page;
        break;
      default:
        break;
    }
  }
}

void ShowHelp() { ShowPages(kHelpPages, Colors().PopUpColors); }

void ShowNotices() { ShowPages(kNoticePages, Colors().NoticeColors); }

void ShowAbout() {
  if (!g_pages.about_shown) {
    // The title is drawn without saving what lies under it, so it has no matching RestorePopUp.
    ShowMessageBox(-1, kAboutBoxY, kAboutBoxWidth, kAboutBoxHeight, kTitleText, false,
                   Colors().TitleColors);
    DrawGameName();
    engine::MouseShow();
    engine::SD_PlaySound(kTitleSound);
    engine::MouseHide();
    g_pages.about_shown = true;
    return;
  }
  engine::MouseHide();
  ShowMessageBox(-1, -1, kAboutBoxWidth, kAboutBoxHeight, kAboutText, true,
                 Colors().PopUpColors & 0x0F);
  DrawGameName();
  engine::MouseShow();
  WaitKeyOrClick();
  engine::SD_Silence();
  engine::MouseHide();
  RestorePopUp();
  // The pointer comes back only in states below kStateDeal; otherwise it stays hidden.
  if (Game().GameState < kStateDeal) engine::MouseShow();
}

}  // namespace game
