// pccheck's sounds: a tone on the PC speaker and a note on the FM chip.
#pragma once

namespace pccheck {

// 440 Hz on the speaker for half a second.
void PlaySpeakerTone();
// A4 on FM channel 0 for half a second; nothing when no FM card answers.
void PlayFmNote();

}  // namespace pccheck
