// The playing screen and the pictures drawn over it: the sound button in its
// two states, the score's figures and the hand names.
#pragma once

#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

Canvas PlayingScreen(bool cga);
// On (|), then off (O), cut from the screen's sound button.
std::vector<Canvas> SoundButtons(const Canvas& screen, bool cga);
// 0-9, on the score window's ground.
std::vector<Canvas> Figures(bool cga);
// The names of hand classes 2-9, cut from the screen's hand window.
std::vector<Canvas> HandNames(const Canvas& screen, bool cga);

}  // namespace artgen
