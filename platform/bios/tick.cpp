// The BIOS timer tick (interrupt 08h): the count of the day at 0040:006C.
#include "platform/bios/bios.h"
#include "platform/vectors.h"

namespace pc {

void TimerService(Regs&) {
  std::uint32_t ticks = PeekD(kBiosDataSeg, kBdaTickCount) + 1;
  if (ticks >= kTicksPerDay) {
    ticks = 0;
    SetBda(kBdaMidnight, 1);
  }
  PokeD(kBiosDataSeg, kBdaTickCount, ticks);
  Regs user;
  CallHandler(GetVector(kUserTickVector), user);
  Out(kPicCommandPort, kEndOfInterrupt);
}

}  // namespace pc
