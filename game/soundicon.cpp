/*
 * Draws the sound button from the selected device's state and switches that device off or on. The
 * toggle redraws last, so the picture shows the new state.
 */
#include "game/soundicon.h"

#include "engine/mouse.h"
#include "engine/sound.h"
#include "game/pictures.h"

namespace game {

namespace {

constexpr int kSoundIconX = 77;
constexpr int kSoundIconY = 95;
constexpr int kSoundOnSound = 4;

}  // namespace

void DrawSoundIcon() {
  // The pointer is off the screen while the picture is drawn under it.
  engine::MouseHide();
  PutPicture(
      engine::Sound().SD_DeviceMode != engine::kSoundOff ? kSoundOnPicture : kSoundOffPicture,
      kSoundIconX, kSoundIconY);
  engine::MouseShow();
}

void ToggleSound() {
  if (engine::Sound().SD_DeviceMode == engine::kSoundOff) {
    engine::SD_SelectDevice(engine::Sound().SD_AdLibPresent ? engine::kSoundAdLib
                                                            : engine::kSoundSpeaker);
    // Comes after the selection, so the new device plays it; switching off is silent.
    engine::SD_PlaySound(kSoundOnSound);
  } else {
    engine::SD_SelectDevice(engine::kSoundOff);
  }
  DrawSoundIcon();
}

}  // namespace game
