// Inside the machine: the hooks between its parts.
#pragma once

#include "platform/machine.h"

namespace pc {

// The timer interrupt's schedule after channel 0 was reprogrammed.
void RescheduleTimer();
// Hands a sound-relevant port write to the listener, stamped with Now().
void EmitSound(SoundEvent event);

// Reports input of the host to the listener; false when the program is not
// to have it.
bool HandOver(HostInput input);

// The adapter's class: an EGA or VGA (planes, the rows byte, the font
// services), or any colour adapter (the CRT controller at 3D4h).
bool EgaClass();
bool ColourAdapter();

}  // namespace pc
