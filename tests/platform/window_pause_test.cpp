// The window's pauses with SDL's dummy video driver: emulated time stands
// still while the program is held by the Pause key or by a window put aside,
// and the key that resumes goes no further.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_front_end.h"

// SDL's session bus connection keeps memory of libdbus's to the end of the
// process; leak checking is for our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

namespace {

void PushKeyEvent(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  SDL_PushEvent(&event);
}

void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<std::uint8_t>(id);
  SDL_PushEvent(&event);
}

class WindowPause : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (getenv("DISPLAY") == nullptr) setenv("DISPLAY", ":offscreen", 1);
  }

  // Pauses, resumes from another thread after kHeld, and checks that the
  // program's time did not run meanwhile.
  void ExpectHeld(const std::function<void()>& pause, const std::function<void()>& resume) {
    pc::Reset({.time = pc::TimeMode::Real});
    pc::sdl::SdlFrontEnd window("pausetest", {});
    pc::SetFrontEnd(&window);
    window.Idle(pc::Now());  // opens the window
    pause();
    // Taken before the thread starts, so that a busy machine cannot put the
    // resume closer than kHeld to it.
    const auto wall_before = std::chrono::steady_clock::now();
    std::thread later([&resume] {
      std::this_thread::sleep_for(kHeld);
      resume();
    });
    const pc::Ticks before = pc::Now();
    window.Idle(before + pc::MillisecondsToTicks(5000));
    later.join();
    EXPECT_GE(std::chrono::steady_clock::now() - wall_before, kHeld);
    EXPECT_LT(pc::Now() - before, pc::MillisecondsToTicks(150));
    EXPECT_TRUE(pc::KeyBufferEmpty());
    // Running again, keys reach the program.
    PushKeyEvent(SDL_SCANCODE_ESCAPE);
    window.Idle(pc::Now() + pc::MillisecondsToTicks(100));
    EXPECT_FALSE(pc::KeyBufferEmpty());
    pc::SetFrontEnd(nullptr);
  }

  static constexpr auto kHeld = std::chrono::milliseconds(300);
};

TEST_F(WindowPause, ThePauseKeyHoldsTheProgramUntilTheNextKeyWhichGoesNoFurther) {
  ExpectHeld([] { PushKeyEvent(SDL_SCANCODE_PAUSE); }, [] { PushKeyEvent(SDL_SCANCODE_X); });
}

TEST_F(WindowPause, AWindowWithoutTheFocusOrMinimisedHoldsTheProgramUntilItIsBack) {
  ExpectHeld([] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
             [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
  ExpectHeld([] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
             [] { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); });
}

}  // namespace
