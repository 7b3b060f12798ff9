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
  MouseHide();
  PutPicture(Sound().SD_DeviceMode != kSoundOff ? kSoundOnPicture : kSoundOffPicture, kSoundIconX,
             kSoundIconY);
  MouseShow();
}

void ToggleSound() {
  if (Sound().SD_DeviceMode == kSoundOff) {
    SD_SelectDevice(Sound().SD_AdLibPresent ? kSoundAdLib : kSoundSpeaker);
    SD_PlaySound(kSoundOnSound);
  } else {
    SD_SelectDevice(kSoundOff);
  }
  DrawSoundIcon();
}

}  // namespace game
