#include "platform/web/web_front_end.h"

#include <algorithm>
#include <string_view>

#include "platform/host/console_out.h"
#include "platform/host/video_out.h"
#include "platform/host/wheel.h"
#include "platform/sdl/overlay.h"
#include "platform/web/browser_keys.h"
#include "platform/web/canvas.h"

namespace pc::web {
namespace {

// A screen unchanged for this long, without sound or clicks waiting, lets the
// page sleep up to kStillWait at a time; the timer interrupts due meanwhile
// come together afterwards, each at its own time.
constexpr Ticks kStillAfter = kTimerClockHz / 2;
constexpr Ticks kStillWait = kTimerClockHz / 20;
// Samples are handed to Web Audio in blocks of at least this many, and while
// a sound plays the page waits no longer than one block lasts.
constexpr std::size_t kAudioBlock = 1024;
constexpr int kSoundingWaitMs = 20;
// The browser's storage is written at most this often while the program runs.
constexpr Ticks kSavePeriod = kTimerClockHz;
// A held program's page looks for the key or its return this often.
constexpr int kPausedWaitMs = 1000;
constexpr std::string_view kPauseKey = "Pause";

BrowserModifiers ModifiersOf(int bits) {
  return BrowserModifiers{.shift = (bits & kModifierShift) != 0,
                          .ctrl = (bits & kModifierCtrl) != 0,
                          .alt = (bits & kModifierAlt) != 0,
                          .alt_graph = (bits & kModifierAltGraph) != 0,
                          .num_lock = (bits & kModifierNumLock) != 0,
                          .caps_lock = (bits & kModifierCapsLock) != 0};
}

}  // namespace

WebFrontEnd::WebFrontEnd() {
  SetSoundListener([this](const SoundEvent& event) {
    renderer_.Apply(event);
    sound_waiting_ = true;
  });
}

WebFrontEnd::~WebFrontEnd() { SetSoundListener(nullptr); }

void WebFrontEnd::Present() {
  const Ticks now = HostTime();
  const std::uint64_t fingerprint = VideoFingerprint();
  if (shown_any_ && fingerprint == shown_fingerprint_) {
    pacer_.Looked(now);
    return;
  }
  Show(false);
  shown_fingerprint_ = fingerprint;
  shown_any_ = true;
  pacer_.Presented(now);
}

void WebFrontEnd::Show(bool paused) {
  Frame frame = RenderVideo({.cursor = true});
  if (paused) sdl::DrawPausedMark(frame);
  ToRgba(frame.pixels, rgba_);
  PagePresent(rgba_, frame.width, frame.height);
}

void WebFrontEnd::Refresh() {
  FlushConsole();
  const Ticks now = HostTime();
  if (pacer_.CheckAtSafePoint(now)) {
    Present();
    FeedAudio();
  }
}

bool WebFrontEnd::Still(Ticks now) const {
  return now - pacer_.LastPresent() >= kStillAfter && !sounding_ && !sound_waiting_ &&
         !buttons_.NextChange(Machine().mouse.button_reads);
}

void WebFrontEnd::FeedAudio() {
  const std::int64_t due = renderer_.SampleAt(Now());
  const std::int64_t count = due - renderer_.SamplesRendered();
  if (count < static_cast<std::int64_t>(kAudioBlock)) return;
  // Before the user lets the page play, and while nothing sounds, the
  // samples are only counted.
  if (!sound_waiting_ && !sounding_ && renderer_.SkipSilence(static_cast<std::size_t>(count))) {
    return;
  }
  const double at = static_cast<double>(renderer_.SamplesRendered()) / renderer_.sample_rate();
  samples_.clear();
  renderer_.Render(static_cast<std::size_t>(count), samples_);
  sound_waiting_ = false;
  sounding_ = std::any_of(samples_.begin(), samples_.end(), [](std::int16_t s) { return s != 0; });
  if (sounding_ && PageAudioReady()) PagePlay(samples_, renderer_.sample_rate(), at);
}

void WebFrontEnd::HandleEvent(const PageEvent& event) {
  input_ = true;
  const std::uint64_t reads = Machine().mouse.button_reads;
  switch (event.kind) {
    case PageEvent::Kind::KeyDown:
      HandleKey(event);
      break;
    case PageEvent::Kind::KeyUp:
      SetShiftFlags(ShiftFlagsOfBrowser(ModifiersOf(event.modifiers)));
      break;
    case PageEvent::Kind::MouseMove: {
      const DriverPoint point = DriverPointAt(event.x, event.y);
      SetMousePosition(point.x, point.y);
      break;
    }
    case PageEvent::Kind::ButtonDown:
      buttons_.Press(static_cast<std::uint16_t>(event.button), HostTime(), reads);
      break;
    case PageEvent::Kind::ButtonUp:
      buttons_.Release(static_cast<std::uint16_t>(event.button), HostTime(), reads);
      break;
    case PageEvent::Kind::Wheel:
      TurnWheel(event.notches);
      break;
    case PageEvent::Kind::Hidden:
      paused_ |= kPausedHidden;
      break;
    case PageEvent::Kind::Shown:
      paused_ = static_cast<std::uint8_t>(paused_ & ~kPausedHidden);
      break;
  }
}

void WebFrontEnd::HandleKey(const PageEvent& event) {
  const BrowserModifiers mods = ModifiersOf(event.modifiers);
  SetShiftFlags(ShiftFlagsOfBrowser(mods));
  if ((paused_ & kPausedByKey) != 0) {
    // The next key ends a pause and goes no further, as on a PC.
    if (!IsModifierKey(event.code)) {
      paused_ = static_cast<std::uint8_t>(paused_ & ~kPausedByKey);
    }
    return;
  }
  if (event.code == kPauseKey && !mods.ctrl) {
    paused_ |= kPausedByKey;
    return;
  }
  if (const std::uint16_t word = KeyWordOfBrowserKey(event.code, event.key, mods); word != 0) {
    PushKey(word);
  }
}

void WebFrontEnd::TakeEvents() {
  while (const std::optional<PageEvent> event = PageNextEvent()) {
    HandleEvent(*event);
  }
}

void WebFrontEnd::HoldWhilePaused() {
  if (paused_ == 0) return;
  HoldClock(true);
  bool marked = false;
  while (paused_ != 0) {
    if (const bool by_key = (paused_ & kPausedByKey) != 0; by_key != marked) {
      marked = by_key;
      Show(marked);
    }
    PageWait(kPausedWaitMs);
    TakeEvents();
  }
  if (marked) Show(false);
  HoldClock(false);
}

void WebFrontEnd::Idle(Ticks until) {
  FlushConsole();
  // The page's own pace (presents, clicks, waits) is the host's clock; the
  // program's time moves only when the halt ends (pc::Halt).
  const Ticks now = HostTime();
  if (Still(now)) until = std::max(until, now + kStillWait);
  if (pacer_.MayPresent(now)) {
    if (std::exchange(input_, false) || !shown_any_ ||
        now - pacer_.LastCheck() >= PresentPacer::kFramePeriod) {
      Present();
    }
  } else {
    until = std::min(until, pacer_.NextPresent());
  }
  if (const bool shown = Machine().mouse.PointerShown(); shown != pointer_shown_) {
    pointer_shown_ = shown;
    PageShowPointer(shown);
  }
  FeedAudio();
  if (now - last_save_ >= kSavePeriod) {
    last_save_ = now;
    PageSaveStorage();
  }
  std::uint64_t reads = Machine().mouse.button_reads;
  if (const std::optional<Ticks> due = buttons_.NextChange(reads)) until = std::min(until, *due);
  int wait_ms = PresentPacer::WaitMs(HostTime(), until);
  if (sounding_) wait_ms = std::min(wait_ms, kSoundingWaitMs);
  PageWait(wait_ms);
  TakeEvents();
  HoldWhilePaused();
  reads = Machine().mouse.button_reads;
  SetMouseButtons(buttons_.Buttons(HostTime(), reads));
}

}  // namespace pc::web
