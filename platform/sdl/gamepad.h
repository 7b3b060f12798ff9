// A game controller as the keys a player would otherwise press: the d-pad and
// the left stick are the cursor keys, A drops (Space), B is Esc, Start begins
// a new game (F4) and Back opens the help (F1). A direction held repeats as a
// held key does on a PC keyboard.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace pc::sdl {

// The key word a controller button stands for; 0 for a button without one.
std::uint16_t KeyWordOfPadButton(SDL_GameControllerButton button);

// The stick counts as pushed beyond this and as let go again below the second
// value, so a stick resting near the edge does not chatter.
inline constexpr std::int16_t kStickPushed = 16000;
inline constexpr std::int16_t kStickReleased = 8000;
// The PC keyboard's typematic rate: the first repeat after half a second,
// then about eleven a second.
inline constexpr Ticks kRepeatDelay = MillisecondsToTicks(500);
inline constexpr Ticks kRepeatInterval = MillisecondsToTicks(92);

class Gamepad {
 public:
  // Each call appends the key words to hand to the program to `keys`.
  void Button(SDL_GameControllerButton button, bool down, Ticks now,
              std::vector<std::uint16_t>& keys);
  void Axis(SDL_GameControllerAxis axis, std::int16_t value, Ticks now,
            std::vector<std::uint16_t>& keys);
  // The repeats of held directions that are due at `now`.
  void Repeat(Ticks now, std::vector<std::uint16_t>& keys);
  std::optional<Ticks> NextRepeat() const;
  // A controller's button or axis event; other events do nothing.
  void Event(const SDL_Event& event, Ticks now, std::vector<std::uint16_t>& keys);
  // A controller went away: nothing it held repeats any more.
  void ReleaseAll();

 private:
  // The d-pad's four directions and the stick's four, each held on its own.
  static constexpr std::size_t kHolds = 8;
  struct Hold {
    std::uint16_t word = 0;  // 0 while not held
    Ticks next = 0;          // when it repeats
  };
  void Set(std::size_t hold, std::uint16_t word, bool down, Ticks now,
           std::vector<std::uint16_t>& keys);
  std::array<Hold, kHolds> holds_{};
};

}  // namespace pc::sdl
