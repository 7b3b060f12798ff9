// The sound button of the control panel: its picture and the sound key.
#pragma once

namespace game {

// The "on" picture while a sound device is selected, else the "off" one.
void DrawSoundIcon();
// Switches between no sound and the device whose sounds were loaded.
void ToggleSound();

}  // namespace game
