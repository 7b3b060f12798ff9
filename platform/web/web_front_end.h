// The browser front end: the PC's picture on the page's canvas, its sound
// through Web Audio, keys and the mouse from the page. The program's halt
// gives the page the browser until input comes or the next timer interrupt is
// due.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_renderer.h"
#include "platform/host/present_pacer.h"
#include "platform/machine.h"
#include "platform/sdl/button_hold.h"
#include "platform/web/page.h"

namespace pc::web {

class WebFrontEnd final : public FrontEnd {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  void Idle(Ticks until) override;
  void Refresh() override;

 private:
  // Why the program is held; it runs again when no reason is left.
  enum PauseReason : std::uint8_t { kPausedByKey = 1, kPausedHidden = 2 };

  void Present();
  // Shows the picture, with the "Paused" mark over it when `paused`.
  void Show(bool paused);
  void HandleEvent(const PageEvent& event);
  void HandleKey(const PageEvent& event);
  void TakeEvents();
  // Holds the program and its clock: after the Pause key until the next key,
  // and while the page is put aside.
  void HoldWhilePaused();
  void FeedAudio();
  bool Still(Ticks now) const;

  PresentPacer pacer_;
  std::uint64_t shown_fingerprint_ = 0;
  bool shown_any_ = false;
  bool input_ = false;  // an event came since the screen was last looked at
  bool pointer_shown_ = false;
  std::uint8_t paused_ = 0;  // PauseReason bits
  std::vector<std::uint8_t> rgba_;
  sdl::ButtonHold buttons_;
  audio::SoundRenderer renderer_;
  std::vector<std::int16_t> samples_;
  bool sound_waiting_ = false;  // events came since the last samples were made
  bool sounding_ = false;       // the latest samples were not all silent
  Ticks last_save_ = 0;
};

}  // namespace pc::web
