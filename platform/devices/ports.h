// Inside the machine: each device model puts its ports on the bus.
#pragma once

namespace pc {

void InstallPicPorts();      // 20h
void InstallTimerPorts();    // 40h-43h
void InstallSpeakerPorts();  // 61h
void InstallFmPorts();       // 388h/389h
void InstallEgaPorts();      // 3C4h/3C5h, 3CEh/3CFh
void InstallCrtcPorts();     // 3D4h/3D5h, 3DAh; 3BAh of the monochrome adapter

}  // namespace pc
