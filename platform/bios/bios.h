// Inside the machine: the BIOS services and the hooks between the machine's parts.
#pragma once

#include <string_view>

#include "platform/machine.h"

namespace pc {

// Puts the BIOS services (interrupts 08h, 10h, 16h, 1Ch) and, when configured,
// the mouse driver (33h) on their vectors.
void InstallBiosServices();
// Places a service at a fixed address (the BIOS's own code).
FarPtr InstallBiosService(FarPtr at, Service service);

void VideoService(Regs& regs);     // interrupt 10h
void KeyboardService(Regs& regs);  // interrupt 16h
void TimerService(Regs& regs);     // interrupt 08h
// Writes text at the cursor as the BIOS teletype does (text modes only).
void BiosTeletype(std::string_view text);
// Sets a video mode as service 00h does; false when the adapter lacks it.
bool SetVideoMode(std::uint8_t mode);

// The timer interrupt's schedule after channel 0 was reprogrammed.
void RescheduleTimer();
// Hands a sound-relevant port write to the listener, stamped with Now().
void EmitSound(SoundEvent event);

}  // namespace pc
