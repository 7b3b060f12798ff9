// The page around the program: the calls into the front end's script
// (site/front_end.js), which owns the canvas, the events, Web Audio, the
// storage and the downloads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pc::web {

struct PageEvent {
  // Hidden and Shown: the page was put aside (another tab, a minimised
  // window) and came back.
  enum class Kind : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    Hidden,
    Shown
  };
  Kind kind = Kind::KeyDown;
  std::string code;     // KeyboardEvent.code
  std::string key;      // KeyboardEvent.key, UTF-8
  int modifiers = 0;    // kModifier... bits
  double x = 0, y = 0;  // the pointer over the picture, 0..1 from its top left
  int button = 0;       // the driver's button bit
  int notches = 0;      // the wheel, towards the user when positive
};

inline constexpr int kModifierShift = 1;
inline constexpr int kModifierCtrl = 2;
inline constexpr int kModifierAlt = 4;
inline constexpr int kModifierAltGraph = 8;
inline constexpr int kModifierNumLock = 16;
inline constexpr int kModifierCapsLock = 32;

// Shows a picture of width x height pixels, each 4 bytes R, G, B, A.
void PagePresent(std::span<const std::uint8_t> rgba, int width, int height);
// Shows the host's pointer over the picture, or hides it.
void PageShowPointer(bool shown);
// Gives the page the browser until an event comes or `ms` milliseconds have
// passed; the program's stack waits meanwhile (Asyncify).
void PageWait(int ms);
// The next event the page received, in order.
std::optional<PageEvent> PageNextEvent();
// Whether the user has let the page play sound yet (the first click or key).
bool PageAudioReady();
// Plays mono samples at `rate` from `at` seconds of emulated time on.
void PagePlay(std::span<const std::int16_t> samples, int rate, double at);
// Writes the program's files to the browser's storage, in the background.
void PageSaveStorage();
// Hands the user a file.
void PageDownload(std::string_view name, std::span<const std::uint8_t> bytes);
// The program ended with this status.
void PageEnded(int status);

}  // namespace pc::web
