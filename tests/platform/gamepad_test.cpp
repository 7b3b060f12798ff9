// A game controller as keys: the mapping, the stick's thresholds, and held
// directions repeating as held keys do.
#include "platform/sdl/gamepad.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

using pc::Ticks;
using pc::sdl::Gamepad;
using pc::sdl::kRepeatDelay;
using pc::sdl::kRepeatInterval;
using Keys = std::vector<std::uint16_t>;

TEST(Gamepad, ButtonsAreTheGamesKeys) {
  // A word of 0 marks a button that must give no key at all.
  const struct {
    SDL_GameControllerButton button;
    std::uint16_t word;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pc::kKeyLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pc::kKeyRight},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, pc::kKeyUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pc::kKeyDown},
      {SDL_CONTROLLER_BUTTON_A, pc::kKeySpace},
      {SDL_CONTROLLER_BUTTON_B, pc::kKeyEsc},
      {SDL_CONTROLLER_BUTTON_START, pc::kKeyF4},
      {SDL_CONTROLLER_BUTTON_BACK, pc::kKeyF1},
      {SDL_CONTROLLER_BUTTON_X, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    // A new pad for each case, so that no button held in one can affect the next.
    Gamepad pad;
    Keys keys;
    pad.Button(c.button, true, 0, keys);
    pad.Button(c.button, false, 10, keys);
    // One word for press and release together: letting go adds nothing.
    EXPECT_EQ(keys, c.word != 0 ? Keys{c.word} : Keys{});
  }
}

TEST(Gamepad, AHeldDirectionRepeatsUntilItIsLetGo) {
  Gamepad pad;
  Keys keys;
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, 0, keys);
  // The time is absolute. The press was at 0, so the first repeat is due after exactly the delay,
  // and one tick earlier gives nothing.
  EXPECT_EQ(pad.NextRepeat(), kRepeatDelay);
  pad.Repeat(kRepeatDelay - 1, keys);
  EXPECT_EQ(keys.size(), 1u);
  pad.Repeat(kRepeatDelay, keys);
  pad.Repeat(kRepeatDelay + kRepeatInterval, keys);
  EXPECT_EQ(keys, (Keys{pc::kKeyLeft, pc::kKeyLeft, pc::kKeyLeft}));
  // A program that was busy for a second gets one repeat, not eleven.
  pad.Repeat(kRepeatDelay + 12 * kRepeatInterval, keys);
  // The last repeat was one interval after the delay, and now it is twelve after it. Eleven are
  // due, but one call adds one key: 3 + 1 = 4.
  EXPECT_EQ(keys.size(), 4u);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, kRepeatDelay * 4, keys);
  EXPECT_FALSE(pad.NextRepeat());
  // A controller unplugged while held repeats no more.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 0, keys);
  pad.ReleaseAll();
  EXPECT_FALSE(pad.NextRepeat());
}

TEST(Gamepad, TheStickSteersPastItsThresholdWithoutChatter) {
  Gamepad pad;
  Keys keys;
  // Time stands at 0 for every movement, so a key in the list comes from the stick crossing a
  // threshold and not from a repeat.
  const auto axis = [&](SDL_GameControllerAxis a, int value) {
    pad.Axis(a, static_cast<std::int16_t>(value), 0, keys);
  };
  axis(SDL_CONTROLLER_AXIS_LEFTX, 10000);  // inside the dead zone
  EXPECT_TRUE(keys.empty());
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  // 10000 from rest pressed nothing, yet 12000 after a press does not let go, so the two
  // thresholds differ. If it did let go, the next 20000 would put a second Right in the list.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // resting near the edge: still held
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_EQ(keys, Keys{pc::kKeyRight});
  // A single event ends one direction and starts the opposite one, with no stop at the centre
  // between them. The value is also the lowest an axis can give, which has no positive counterpart
  // in 16 bits.
  axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);  // straight across to the left
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick does nothing
  EXPECT_EQ(keys, (Keys{pc::kKeyRight, pc::kKeyLeft, pc::kKeyUp, pc::kKeyDown}));
}

// A controller SDL itself reports, through its virtual joystick: the events
// it gives reach the same keys.
TEST(Gamepad, AVirtualControllerThroughSdlGivesTheKeys) {
  // SDL otherwise drops controller events while no window has the focus, and this test has no
  // window. The hint has to be set before SDL_Init.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    GTEST_SKIP() << "no controller support: " << SDL_GetError();
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full number of axes and buttons, the SDL_CONTROLLER_ values can be used below as the
  // joystick's own numbers.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_GameController* controller = SDL_GameControllerOpen(index);
  ASSERT_NE(controller, nullptr) << SDL_GetError();
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(controller);
  Gamepad pad;
  Keys keys;
  const auto update = [&] {
    // The update turns the virtual joystick's state into events, so it has to come before polling.
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) pad.Event(event, 0, keys);
  };
  // Drains what attaching and opening the controller queued, before a button is pressed.
  update();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  update();
  // The release of A and the press of Start reach the pad in the same round of events, and only
  // the press gives a key.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  update();
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  update();
  EXPECT_EQ(keys, (Keys{pc::kKeySpace, pc::kKeyF4, pc::kKeyLeft}));
  // The controller is closed before the device under it is detached.
  SDL_GameControllerClose(controller);
  SDL_JoystickDetachVirtual(index);
  SDL_Quit();
}

}  // namespace
