// The program's entry: switches, host shell, mouse, sound, video mode, seed,
// graphics set and title, the playing screen, then the main loop.
#pragma once

#include <string>
#include <vector>

namespace game {

// Choices the start-up makes on the way; the switches and the shell only ever
// turn things off.
struct StartupChoices {
  bool mouse_wanted = true;
  bool sound_wanted = true;
};

// Each argument is matched as a whole word, ignoring case; unknown ones are
// ignored. The version and magazine answers end the program.
void ReadSwitches(const std::vector<std::string>& arguments, StartupChoices& choices);
// The shell's settings may turn the mouse and the sound off.
void AskHostShell(StartupChoices& choices);
// Loads the sounds for the device the sound key switches on, then selects the
// device to start with.
void StartSound(const StartupChoices& choices);
// From the adapter when no switch chose, then the shell's card type over all.
void ChooseVideoMode();

int ZandoleMain(const std::vector<std::string>& arguments);

}  // namespace game
