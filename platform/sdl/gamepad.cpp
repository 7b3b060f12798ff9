/*
 * Turns controller events into key words appended to the caller's list. Event passes them to
 * Button or Axis; directions then go through Set, which records a hold and gives the first key.
 * Repeat adds further keys for holds that are due, and NextRepeat tells when the next one is, so
 * the caller must keep calling Repeat while something is held.
 */
#include "platform/sdl/gamepad.h"

#include <cstdlib>

#include "platform/keys.h"

namespace pc::sdl {
namespace {

struct PadKey {
  SDL_GameControllerButton button;
  std::uint16_t word;
};

constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
    {SDL_CONTROLLER_BUTTON_A, kKeySpace},        {SDL_CONTROLLER_BUTTON_B, kKeyEsc},
    {SDL_CONTROLLER_BUTTON_START, kKeyF4},       {SDL_CONTROLLER_BUTTON_BACK, kKeyF1},
};

// Where each direction is kept among the holds: the d-pad's first, then the stick's.
constexpr std::size_t kDpadLeft = 0, kDpadRight = 1, kDpadUp = 2, kDpadDown = 3;
// Separate places for the stick mean that letting it go does not end the same direction held on
// the d-pad.
constexpr std::size_t kStickLeft = 4, kStickRight = 5, kStickUp = 6, kStickDown = 7;

}  // namespace

std::uint16_t KeyWordOfPadButton(SDL_GameControllerButton button) {
  for (const PadKey& k : kPadKeys) {
    if (k.button == button) return k.word;
  }
  return 0;
}

void Gamepad::Set(std::size_t hold, std::uint16_t word, bool down, Ticks now,
                  std::vector<std::uint16_t>& keys) {
  Hold& h = holds_[hold];
  if (!down) {
    h.word = 0;
    return;
  }
  // Axis events keep coming while the stick is pushed; without this return each would give another
  // key and put off the repeat.
  if (h.word != 0) return;  // already held
  h = Hold{word, now + kRepeatDelay};
  keys.push_back(word);
}

void Gamepad::Button(SDL_GameControllerButton button, bool down, Ticks now,
                     std::vector<std::uint16_t>& keys) {
  const std::uint16_t word = KeyWordOfPadButton(button);
  // Only the d-pad is held and repeats. Other mapped buttons give one key on the press, and their
  // release does nothing.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Set(kDpadLeft, word, down, now, keys);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Set(kDpadRight, word, down, now, keys);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Set(kDpadUp, word, down, now, keys);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Set(kDpadDown, word, down, now, keys);
    default:
      if (down && word != 0) keys.push_back(word);
  }
}

void Gamepad::Axis(SDL_GameControllerAxis axis, std::int16_t value, Ticks now,
                   std::vector<std::uint16_t>& keys) {
  std::size_t negative = 0, positive = 0;
  std::uint16_t negative_word = 0, positive_word = 0;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    negative = kStickLeft;
    positive = kStickRight;
    negative_word = kKeyLeft;
    positive_word = kKeyRight;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    // SDL's vertical axis grows downwards, so negative values are up.
    negative = kStickUp;
    positive = kStickDown;
    negative_word = kKeyUp;
    positive_word = kKeyDown;
  } else {
    return;
  }
  const int v = value;
  // Past the push line a direction is held; inside the release line neither is.
  if (v <= -kStickPushed || v >= kStickPushed) {
    // The stick can jump from one side to the other with no event near the centre, so the opposite
    // direction is let go first. Values between the two lines, such as 12000, match neither branch
    // and leave the holds as they are.
    Set(v < 0 ? positive : negative, 0, false, now, keys);
    Set(v < 0 ? negative : positive, v < 0 ? negative_word : positive_word, true, now, keys);
  } else if (std::abs(v) < kStickReleased) {
    Set(negative, 0, false, now, keys);
    Set(positive, 0, false, now, keys);
  }
}

void Gamepad::Event(const SDL_Event& event, Ticks now, std::vector<std::uint16_t>& keys) {
  if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
    Button(static_cast<SDL_GameControllerButton>(event.cbutton.button),
           event.type == SDL_CONTROLLERBUTTONDOWN, now, keys);
  } else if (event.type == SDL_CONTROLLERAXISMOTION) {
    Axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value, now, keys);
  }
}

void Gamepad::Repeat(Ticks now, std::vector<std::uint16_t>& keys) {
  for (Hold& h : holds_) {
    if (h.word == 0 || h.next > now) continue;
    keys.push_back(h.word);
    // A program that was busy gets one repeat, not the ones it missed.
    h.next += kRepeatInterval;
    // In milliseconds: a repeat due at 500 and served at 510 is next due at 592, keeping the
    // rhythm; served at 700, it moves to 792.
    if (h.next <= now) h.next = now + kRepeatInterval;
  }
}

// Empty when nothing is held; an overdue repeat gives a time already past.
std::optional<Ticks> Gamepad::NextRepeat() const {
  std::optional<Ticks> next;
  for (const Hold& h : holds_) {
    if (h.word != 0 && (!next || h.next < *next)) next = h.next;
  }
  return next;
}

void Gamepad::ReleaseAll() { holds_ = {}; }

}  // namespace pc::sdl
