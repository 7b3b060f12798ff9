// The stand-in PC's core: memory, BIOS data area, vectors, timer, keyboard, devices.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/keys.h"

namespace {

using pc::Adapter;
using pc::kBiosDataSeg;

std::uint8_t Bda(std::uint16_t off) { return pc::Peek(kBiosDataSeg, off); }

// Returns the registers as the handler left them, so a test can check results and the zero flag in
// one expression. Calls that take CX or DX as input build their own Regs instead.
pc::Regs Int(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  pc::Interrupt(number, regs);
  return regs;
}

TEST(MachineMemory, WordsAreLittleEndianAndAddressesWrapAtOneMebibyte) {
  pc::Reset();
  // 1234:0010 is 0x12340 + 0x10 = 0x12350, which is also 1235:0000. FFFF:0010 gives 0x100000, one
  // past the last address, and wraps to 0.
  pc::PokeW(0x1234, 0x0010, 0xBEEF);
  EXPECT_EQ(pc::Peek(0x1234, 0x0010), 0xEF);
  EXPECT_EQ(pc::Peek(0x1235, 0x0000), 0xEF);  // the same linear address
  EXPECT_EQ(pc::PeekW(0x1234, 0x0010), 0xBEEF);
  pc::PokeD(0xFFFF, 0x0010, 0x11223344);  // FFFF:0010 is linear 0
  EXPECT_EQ(pc::PeekD(0, 0), 0x11223344u);
}

TEST(MachineMemory, RomFontHoldsOurGlyphsAtItsBiosAddress) {
  pc::Reset();
  // A blank and a full block differ; code 0 is blank on every font.
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(pc::Peek(pc::kRomFont.seg, static_cast<std::uint16_t>(pc::kRomFont.off + row)), 0);
  }
  // Each glyph is eight bytes, one per row, so 'A' (65) starts 520 bytes into the font. Counting
  // pixels shows that a real shape is there without pinning its design.
  int set_bits_of_a = 0;
  for (int row = 0; row < 8; ++row) {
    set_bits_of_a += __builtin_popcount(
        pc::Peek(pc::kRomFont.seg, static_cast<std::uint16_t>(pc::kRomFont.off + 'A' * 8 + row)));
  }
  EXPECT_GT(set_bits_of_a, 8);
}

struct ModeCase {
  Adapter adapter;
  std::uint8_t mode;
  bool accepted;
  std::uint8_t columns;
  std::uint8_t rows_minus_one;
};

TEST(VideoBios, ModeSetFillsTheBiosDataAreaPerAdapter) {
  // The columns and rows are what the data area holds after the call, whether the mode was taken
  // or refused. Only the EGA and VGA store the row count, as 24 for 25 rows; on the CGA and MDA
  // that byte stays 0.
  const ModeCase cases[] = {
      {Adapter::Vga, 0x03, true, 80, 24}, {Adapter::Vga, 0x0E, true, 80, 24},
      {Adapter::Vga, 0x01, true, 40, 24}, {Adapter::Ega, 0x06, true, 80, 24},
      {Adapter::Cga, 0x06, true, 80, 0},  {Adapter::Cga, 0x0E, false, 80, 0},
      {Adapter::Mda, 0x07, true, 80, 0},  {Adapter::Mda, 0x03, false, 80, 0},
  };
  for (const ModeCase& c : cases) {
    pc::Reset({.adapter = c.adapter});
    // Read after Reset, so a refused mode is compared with the one this adapter starts in.
    const std::uint8_t before = Bda(pc::kBdaVideoMode);
    Int(0x10, c.mode);
    SCOPED_TRACE(testing::Message() << "adapter " << int(c.adapter) << " mode " << int(c.mode));
    EXPECT_EQ(Bda(pc::kBdaVideoMode), c.accepted ? c.mode : before);
    EXPECT_EQ(Bda(pc::kBdaColumns), c.columns);
    EXPECT_EQ(Bda(pc::kBdaRowsMinusOne), c.rows_minus_one);
    const pc::Regs query = Int(0x10, 0x0F00);
    EXPECT_EQ(query.al(), Bda(pc::kBdaVideoMode));
    EXPECT_EQ(query.ah(), c.columns);
  }
}

TEST(VideoBios, DetectionCallsAnswerOnlyOnTheAdaptersThatHaveThem) {
  struct Case {
    Adapter adapter;
    bool display_combination;
    bool ega_information;
  } cases[] = {{Adapter::Vga, true, true},
               {Adapter::Ega, false, true},
               {Adapter::Cga, false, false},
               {Adapter::Mda, false, false}};
  for (const Case& c : cases) {
    pc::Reset({.adapter = c.adapter});
    // A BIOS that knows function 1Ah echoes 1Ah in AL. The EGA query below is sent with BH preset
    // to 0xFF, a value that survives only when nothing answers.
    EXPECT_EQ(Int(0x10, 0x1A00).al() == 0x1A, c.display_combination);
    EXPECT_EQ(Int(0x10, 0x1200, 0xFF10).bh() != 0xFF, c.ega_information);
  }
  pc::Reset({.adapter = Adapter::Vga});
  pc::Regs font;
  font.ax = 0x1130;
  font.bx = 0x0300;
  pc::Interrupt(0x10, font);
  EXPECT_EQ((pc::FarPtr{font.es, font.bp}), pc::kRomFont);
}

TEST(VideoBios, ModeSetClearsTextToBlanksAndCursorCallsUseTheDataArea) {
  pc::Reset();
  pc::Poke(0xB800, 0, 'X');
  Int(0x10, 0x0003);
  // A blank cell is a space (0x20) in the low byte with attribute 0x07 in the high one.
  EXPECT_EQ(pc::PeekW(0xB800, 0), 0x0720);
  pc::Regs set;
  set.ax = 0x0200;
  set.dx = 0x0A05;  // row 10, column 5
  pc::Interrupt(0x10, set);
  pc::Regs shape;
  shape.ax = 0x0100;
  shape.cx = 0x2000;  // hidden cursor
  pc::Interrupt(0x10, shape);
  const pc::Regs get = Int(0x10, 0x0300);
  EXPECT_EQ(get.dx, 0x0A05);
  EXPECT_EQ(get.cx, 0x2000);
  pc::ConsoleWrite("Hi\r\n");
  // Console text starts at the cursor set above: row 10, column 5 is cell 805, and at two bytes a
  // cell that is offset 1610. The same text is also collected for TakeConsole, line ending
  // included.
  EXPECT_EQ(pc::Peek(0xB800, (10 * 80 + 5) * 2), 'H');
  EXPECT_EQ(pc::TakeConsole(), "Hi\r\n");
}

TEST(KeyboardBios, BufferHoldsFifteenKeysInOrder) {
  pc::Reset();
  int accepted = 0;
  // Of 20 keys the last five are refused; none overwrites an older one, so the words read back
  // below are 1 to 15 in order.
  for (std::uint16_t k = 1; k <= 20; ++k) {
    accepted += pc::PushKey(static_cast<std::uint16_t>(0x1E00 + k)) ? 1 : 0;
  }
  EXPECT_EQ(accepted, 15);
  // Function 01h only looks: the key stays in the buffer, and the first read below returns 0x1E01
  // again.
  const pc::Regs peek = Int(0x16, 0x0100);
  EXPECT_FALSE(peek.zf());
  EXPECT_EQ(peek.ax, 0x1E01);
  for (std::uint16_t k = 1; k <= 15; ++k) {
    EXPECT_EQ(Int(0x16, 0x0000).ax, 0x1E00 + k);
  }
  EXPECT_TRUE(Int(0x16, 0x0100).zf());
  pc::SetShiftFlags(0x0C);
  EXPECT_EQ(Int(0x16, 0x0200).al(), 0x0C);
}

TEST(KeyboardBios, ReadWaitsThroughHaltUntilAKeyArrives) {
  pc::Reset();
  // Idle has to move virtual time itself, as nothing else does while the read waits. The key comes
  // on the third call, and the final count of 3 shows that the read returned without idling again.
  struct TypeLater : pc::FrontEnd {
    int idles = 0;
    void Idle(pc::Ticks until) override {
      pc::AdvanceVirtualTime(until);
      if (++idles == 3) {
        pc::PushKey(pc::kKeyEnter);
      }
    }
  } front;
  pc::SetFrontEnd(&front);
  EXPECT_EQ(Int(0x16, 0x0000).ax, pc::kKeyEnter);
  EXPECT_EQ(front.idles, 3);
  // The front end is a local object, so the machine must let go of it before the test returns.
  pc::SetFrontEnd(nullptr);
}

// Steps from one timer event to the next and lets SafePoint deliver what is due. The inner max
// forces at least one tick of progress when next_timer is already past, as it can be while an
// interrupt is held back; the outer min keeps the clock from running beyond the end.
void RunFor(pc::Ticks duration) {
  const pc::Ticks end = pc::Now() + duration;
  while (pc::Now() < end) {
    pc::AdvanceVirtualTime(std::min(end, std::max(pc::Machine().next_timer, pc::Now() + 1)));
    pc::SafePoint();
  }
}

TEST(Timer, BiosTickRunsAtEighteenPointTwoHertzAndCrossesMidnight) {
  // One second before midnight, so the tick count wraps during the ten seconds that follow. Those
  // hold 182 ticks of about 54.9 ms, and adding a day's ticks undoes the wrap.
  pc::Reset({.seconds_of_day = 86399});
  const std::uint32_t start = pc::PeekD(kBiosDataSeg, pc::kBdaTickCount);
  EXPECT_EQ(start, 86399ull * pc::kTimerClockHz / 65536);
  RunFor(pc::MillisecondsToTicks(10'000));
  const std::uint32_t now = pc::PeekD(kBiosDataSeg, pc::kBdaTickCount);
  EXPECT_EQ(Bda(pc::kBdaMidnight), 1);
  EXPECT_EQ(now + pc::kTicksPerDay - start, 182u);
}

TEST(Timer, ReprogrammedChannelZeroSetsTheInterruptRate) {
  pc::Reset();
  std::uint64_t calls = 0;
  const pc::FarPtr bios = pc::GetVector(8);
  // This handler does not chain to the BIOS one, so it must send the end of interrupt to port 0x20
  // itself or no further timer interrupt would come.
  pc::SetVector(8, pc::InstallHandler([&](pc::Regs&) {
                  ++calls;
                  pc::Out(0x20, 0x20);
                }));
  // 0x36 selects channel 0 with the low byte first, then the high one, so the two writes below
  // must keep that order. The timer clock of 1193182 Hz divided by 8514 is about 140.1, hence 140
  // calls in one second.
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 8514 & 0xFF);
  pc::Out(0x40, 8514 >> 8);
  EXPECT_EQ(pc::Machine().pit.channel[0].divisor, 8514u);
  RunFor(pc::kTimerClockHz);
  EXPECT_EQ(calls, 140u);
  pc::SetVector(8, bios);
}

TEST(Timer, InterruptsWaitWhileDisabledAndAreNeitherDroppedNorLost) {
  pc::Reset();
  std::vector<pc::Ticks> stamps;
  pc::SetVector(8, pc::InstallHandler([&](pc::Regs&) {
                  stamps.push_back(pc::Now());
                  pc::Out(0x20, 0x20);
                }));
  {
    // Interrupts stay off until this guard leaves its scope. All three overdue ones are delivered
    // at that point, with no further SafePoint call.
    pc::InterruptsOff off;
    pc::AdvanceVirtualTime(3 * 65536 + 10);
    pc::SafePoint();
    EXPECT_TRUE(stamps.empty());
  }
  ASSERT_EQ(stamps.size(), 3u);
  // Each late handler sees the clock at the moment its own interrupt was due, not at the moment of
  // delivery, so the stamps lie 65536 ticks apart.
  EXPECT_EQ(stamps[0], 65536);
  EXPECT_EQ(stamps[2], 3 * 65536);
}

TEST(Timer, HandlerWithoutEndOfInterruptBlocksFurtherTimerInterrupts) {
  pc::Reset();
  int calls = 0;
  pc::SetVector(8, pc::InstallHandler([&](pc::Regs&) { ++calls; }));
  RunFor(5 * 65536);
  EXPECT_EQ(calls, 1);
  // The first interrupt counts as in service until this write, and the next SafePoint can then
  // deliver one that waited.
  pc::Out(0x20, 0x20);
  pc::SafePoint();
  EXPECT_GT(calls, 1);
}

TEST(Timer, BusyWaitLetsEmulatedTimePassWithInterrupts) {
  pc::Reset();
  const std::uint32_t before = pc::PeekD(kBiosDataSeg, pc::kBdaTickCount);
  // 110 ms is just over two BIOS ticks of about 54.9 ms. In virtual time the wait ends exactly on
  // its target.
  pc::BusyWait(pc::MillisecondsToTicks(110));
  EXPECT_EQ(pc::Now(), pc::MillisecondsToTicks(110));
  EXPECT_EQ(pc::PeekD(kBiosDataSeg, pc::kBdaTickCount) - before, 2u);
}

TEST(Timer, AHeldClockStandsStillAndGoesOnFromWhereItStopped) {
  pc::Reset({.time = pc::TimeMode::Real});
  pc::HoldClock(true);
  const pc::Ticks held = pc::Now();
  // Longer than one BIOS tick, so a clock that ran on would be noticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(pc::Now(), held);
  const std::uint32_t ticks = pc::PeekD(kBiosDataSeg, pc::kBdaTickCount);
  pc::SafePoint();
  EXPECT_EQ(pc::PeekD(kBiosDataSeg, pc::kBdaTickCount), ticks);
  pc::HoldClock(false);
  // The 80 ms held are not counted; a slow machine may add a little of its own.
  EXPECT_GE(pc::Now(), held);
  // The bound lies well below the 80 ms slept, so counting the held time would fail here.
  EXPECT_LT(pc::Now(), held + pc::MillisecondsToTicks(25));
}

TEST(Ports, SpeakerGateAndChannelTwoReachTheSoundListener) {
  pc::Reset();
  std::vector<pc::SoundEvent> events;
  pc::SetSoundListener([&](const pc::SoundEvent& e) { events.push_back(e); });
  // 0xB6 selects channel 2, low byte first. The divisor 600 takes two writes, yet the listener
  // hears one event, once both bytes are in.
  pc::Out(0x43, 0xB6);
  pc::Out(0x42, 600 & 0xFF);
  pc::Out(0x42, 600 >> 8);
  pc::Out(0x61, pc::In(0x61) | 3);
  pc::Out(0x61, pc::In(0x61) | 3);  // no change, no event
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, pc::SoundEvent::Kind::SpeakerDivisor);
  EXPECT_EQ(events[0].a, 600);
  EXPECT_EQ(events[1].kind, pc::SoundEvent::Kind::SpeakerGate);
  EXPECT_EQ(events[1].a, 3);
}

// The card takes a register number at 0x388 and then the value for it at 0x389, so the order
// matters.
void FmWrite(std::uint8_t reg, std::uint8_t value) {
  pc::Out(0x388, reg);
  pc::Out(0x389, value);
}

TEST(Ports, FmTimerOneSetsItsStatusFlagsAfterItsCount) {
  for (const bool card : {true, false}) {
    pc::Reset({.fm_card = card});
    // The usual way programs look for an FM card: mask both timers, clear the flags, read the
    // status, start timer one, wait and read again. A count of 0xFF overflows after a single 80 us
    // step and must then show 0xC0. Without a card the top three bits read as set from the start,
    // so the first reading already fails.
    FmWrite(0x04, 0x60);
    FmWrite(0x04, 0x80);
    const std::uint8_t s1 = pc::In(0x388);
    FmWrite(0x02, 0xFF);
    FmWrite(0x04, 0x21);
    EXPECT_EQ(pc::In(0x388) & 0xE0, card ? 0x00 : 0xE0);  // not yet: 80 us to go
    pc::BusyWait(pc::MillisecondsToTicks(1));
    const std::uint8_t s2 = pc::In(0x388);
    FmWrite(0x04, 0x60);
    FmWrite(0x04, 0x80);
    const bool found = (s1 & 0xE0) == 0 && (s2 & 0xE0) == 0xC0;
    EXPECT_EQ(found, card);
  }
}

TEST(Ports, CrtcCursorRegisterReadsBackOnColourAdaptersOnly) {
  for (const Adapter a : {Adapter::Cga, Adapter::Ega, Adapter::Mda, Adapter::None}) {
    pc::Reset({.adapter = a});
    // The cursor's low byte is written and read back at the colour ports, as a program does to
    // tell a colour card from a monochrome one.
    pc::Out(0x3D4, 0x0F);
    pc::Out(0x3D5, 0x88);
    const bool colour = a == Adapter::Cga || a == Adapter::Ega;
    EXPECT_EQ(pc::In(0x3D5) == 0x88, colour);
  }
}

TEST(Ports, RetraceStatusAlternatesSoWaitsEnd) {
  pc::Reset({.adapter = Adapter::Cga});
  int high = 0;
  for (int i = 0; i < 8; ++i) {
    // Bit 0 flips on each read, though no time passes between reads, so a loop waiting for either
    // state ends.
    high += pc::In(0x3DA) & 1;
  }
  EXPECT_EQ(high, 4);
}

// Starts each test on an EGA in graphics mode 0x0E, where one byte address covers four planes.
// Memory accesses go through Peek and Poke and thus through the latches, while Plane looks at the
// stored bytes directly.
class EgaTest : public testing::Test {
 protected:
  void SetUp() override {
    pc::Reset({.adapter = Adapter::Ega});
    pc::Regs mode;
    mode.ax = 0x000E;
    pc::Interrupt(0x10, mode);
  }
  static void Gc(std::uint8_t reg, std::uint8_t value) {
    pc::Out(0x3CE, reg);
    pc::Out(0x3CF, value);
  }
  // Reading the planes through Peek would reload the latches and disturb the next write.
  static std::uint8_t Plane(int p, std::uint16_t off) { return pc::Machine().ega.plane[p][off]; }
};

TEST_F(EgaTest, WriteModeTwoPaintsTheColourThroughTheBitMask) {
  Gc(5, 2);
  Gc(8, 0x3E);
  pc::Peek(0xA000, 100);  // load the latches
  // Colour 5 is binary 0101, so planes 0 and 2 receive ones where the mask 0x3E allows. The other
  // bits come from the latches, which hold 0 here.
  pc::Poke(0xA000, 100, 0x05);
  EXPECT_EQ(Plane(0, 100), 0x3E);
  EXPECT_EQ(Plane(1, 100), 0x00);
  EXPECT_EQ(Plane(2, 100), 0x3E);
  EXPECT_EQ(Plane(3, 100), 0x00);
}

TEST_F(EgaTest, XorFunctionInvertsEveryPlaneAndLatchesKeepMaskedPixels) {
  pc::Machine().ega.plane[1][7] = 0xF0;
  Gc(5, 2);
  // 0x18 selects XOR. With colour 0x0F every plane is inverted: plane 1 goes from 0xF0 to 0x0F and
  // plane 0 from 0x00 to 0xFF.
  Gc(3, 0x18);
  Gc(8, 0xFF);
  pc::Peek(0xA000, 7);
  pc::Poke(0xA000, 7, 0x0F);
  EXPECT_EQ(Plane(0, 7), 0xFF);
  EXPECT_EQ(Plane(1, 7), 0x0F);
  Gc(3, 0);
  Gc(5, 0);
  Gc(8, 0x80);
  // The latches must be loaded again: with mask 0x80 the lower seven bits are taken from them,
  // which turns 0xFF into 0x7F.
  pc::Peek(0xA000, 7);
  pc::Poke(0xA000, 7, 0x00);  // write mode 0: only the leftmost pixel changes
  EXPECT_EQ(Plane(0, 7), 0x7F);
}

TEST_F(EgaTest, MapMaskSelectsPlanesAndReadMapSelectsTheOneRead) {
  pc::Out(0x3C4, 2);
  // Bit 2 enables plane 2 alone for writing. Reading is steered separately, by graphics register
  // 4, which takes a plane number and not a mask.
  pc::Out(0x3C5, 0x04);
  pc::Poke(0xA000, 5, 0xA5);
  EXPECT_EQ(Plane(2, 5), 0xA5);
  EXPECT_EQ(Plane(0, 5), 0x00);
  Gc(4, 2);
  EXPECT_EQ(pc::Peek(0xA000, 5), 0xA5);
  Gc(4, 0);
  EXPECT_EQ(pc::Peek(0xA000, 5), 0x00);
}

TEST(MouseDriver, ShowLevelWindowAndCallsAreKept) {
  pc::Reset();
  EXPECT_EQ(Int(0x33, 0x0000).ax, 0xFFFF);
  EXPECT_FALSE(pc::Machine().mouse.PointerShown());
  Int(0x33, 0x0001);
  EXPECT_TRUE(pc::Machine().mouse.PointerShown());
  // The show level stops at 0, so a second show adds nothing and the single hide below is enough
  // to remove the pointer.
  Int(0x33, 0x0001);  // never above 0
  Int(0x33, 0x0002);
  EXPECT_FALSE(pc::Machine().mouse.PointerShown());
  pc::Regs window;
  window.ax = 0x0007;
  // The driver swaps the limits to 76 and 166, so x = 639 is held at 166, while y has no window
  // and stays 199.
  window.cx = 166;
  window.dx = 76;  // given the wrong way round
  pc::Interrupt(0x33, window);
  pc::SetMousePosition(639, 199);
  pc::SetMouseButtons(1);
  const pc::Regs state = Int(0x33, 0x0003);
  EXPECT_EQ(state.cx, 166);
  EXPECT_EQ(state.dx, 199);
  EXPECT_EQ(state.bx, 1);
  // Every call above is logged, the repeated show included: functions 0, 1, 1, 2, 7 and 3.
  EXPECT_EQ(pc::Machine().mouse.calls.size(), 6u);
}

TEST(MouseDriver, TheCallLogKeepsTheLatestCallsOnly) {
  pc::Reset();
  for (std::uint16_t i = 0; i < 3 * pc::MouseDriver::kCallsKept; ++i) {
    pc::Regs regs;
    regs.ax = 0x0003;
    // Function 3 returns the buttons in BX, but the log must keep BX as it was passed in; the last
    // entry is therefore the last i.
    regs.bx = i;
    pc::Interrupt(0x33, regs);
  }
  const auto& calls = pc::Machine().mouse.calls;
  EXPECT_LE(calls.size(), pc::MouseDriver::kCallsKept);
  EXPECT_EQ(calls.back().bx, 3 * pc::MouseDriver::kCallsKept - 1);
}

TEST(MouseDriver, WithoutADriverTheVectorPointsAtAnIret) {
  pc::Reset({.mouse = false});
  const pc::FarPtr v = pc::GetVector(0x33);
  EXPECT_EQ(pc::Peek(v.seg, v.off), 0xCF);
  // The IRET leaves AX as it was passed, and a program takes 0 to mean that there is no driver.
  EXPECT_EQ(Int(0x33, 0x0000).ax, 0x0000);
}

TEST(Vectors, ChainingCallsTheEarlierHandler) {
  pc::Reset();
  std::vector<int> order;
  const pc::FarPtr first = pc::InstallHandler([&](pc::Regs&) { order.push_back(1); });
  pc::SetVector(0x60, first);
  // The first handler is captured by value and called by its address. Calling interrupt 0x60 here
  // would reach this same handler again, since the vector already points to it.
  pc::SetVector(0x60, pc::InstallHandler([&, first](pc::Regs& r) {
                  order.push_back(2);
                  pc::CallHandler(first, r);
                }));
  pc::Regs regs;
  pc::Interrupt(0x60, regs);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_NE(pc::Peek(first.seg, first.off), 0xCF);
  pc::SetVector(0x61, pc::FarPtr{});
  pc::Interrupt(0x61, regs);  // a null vector does nothing
}

}  // namespace
