/*
 * Turns wheel notches into arrow-key presses in the keyboard buffer, but only while the shared
 * wheel state says the program scrolls.
 */
#include "platform/host/wheel.h"

#include <cstdlib>

#include "platform/keys.h"
#include "platform/machine.h"

namespace pc {
namespace {

WheelState g_wheel;

}  // namespace

WheelState& Wheel() { return g_wheel; }
void ResetWheel() { g_wheel = {}; }

void TurnWheel(int notches) {
  if (!g_wheel.scrolls || notches == 0) {
    return;
  }
  const std::uint16_t key = notches > 0 ? kKeyDown : kKeyUp;
  const long long presses = std::llabs(static_cast<long long>(notches)) * kKeysPerWheelNotch;
  // The first refused key ends the loop; -2 notches try six Ups.
  for (long long i = 0; i < presses && PushKey(key); ++i) {
  }
}

}  // namespace pc
