// The sound manager on the stand-in PC: timer ownership, tick rates, the two
// players and their priorities, FM detection.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace soundtest {
namespace {

// On a PC both low bits must be set for timer channel 2 to sound the speaker, so the tests compare
// the pair.
constexpr std::uint8_t kSpeakerBits = 0x03;

// Recorded inside the handler, because by the time the exception reaches the test the state may
// have changed.
bool interrupts_at_fatal = false;
void NoteInterruptsAndThrow(const std::string& message) {
  interrupts_at_fatal = pc::InterruptsEnabled();
  ThrowFatal(message);
}

TEST_F(SoundTest, InitTakesTheTimerAtOneHundredFortyHertzAndCloseGivesItBack) {
  // Vector 8 is the PC's timer interrupt. The saved value shows later that closing restores the
  // same handler.
  const pc::FarPtr bios = pc::GetVector(8);
  engine::SD_Init();
  EXPECT_NE(pc::GetVector(8), bios);
  EXPECT_EQ(pc::Machine().pit.channel[0].divisor, 8514u);
  EXPECT_EQ(pc::Machine().pit.channel[0].mode, 3);

  engine::SD_Close();
  EXPECT_EQ(pc::GetVector(8), bios);
  // 65536 is the full count of the timer, which gives the BIOS its usual 18.2 interrupts a second.
  EXPECT_EQ(pc::Machine().pit.channel[0].divisor, 65536u);
  EXPECT_FALSE(engine::Sound().started);
}

TEST_F(SoundTest, TicksAtSeventyHertzWhileTheBiosClockKeepsItsRate) {
  engine::SD_Init();
  const std::uint32_t bios_before = pc::PeekD(pc::kBiosDataSeg, pc::kBdaTickCount);
  const std::uint32_t ticks_before = engine::SD_TickCount();
  // Ten seconds bring about 1401 interrupts. Half of them make 700 ticks at 70 Hz, and 1401 * 8514
  // / 65536 makes 182 BIOS ticks.
  pc::AdvanceVirtualTime(pc::Now() + 10 * pc::kTimerClockHz);
  pc::SafePoint();
  // 140.14 interrupts a second at divisor 8514; one chain per 65536 / 8514 of them.
  EXPECT_NEAR(engine::SD_TickCount() - ticks_before, 700, 1);
  EXPECT_NEAR(pc::PeekD(pc::kBiosDataSeg, pc::kBdaTickCount) - bios_before, 182, 1);
  // An interrupt left in service would hold back later timer interrupts on a real controller, so
  // each path must acknowledge it.
  EXPECT_FALSE(pc::Machine().pic.timer_in_service);
}

TEST_F(SoundTest, SpeakerProgramsATonceOnlyWhenTheByteChanges) {
  std::vector<Bytes> chunks = DefaultChunks();
  // Two equal tones and a closing zero: the second step tests the unchanged byte and the third the
  // end of the sound.
  chunks[2] = SpeakerChunk(7, {10, 10, 0});
  StartWith(engine::kSoundSpeaker, chunks);
  const pc::Pit::Channel& tone = pc::Machine().pit.channel[2];
  // Counted from here, so writes made during start-up do not matter.
  const std::uint32_t writes = tone.writes;

  engine::SD_PlaySound(2);
  Interrupts();
  // The divisor is the step byte times 60, so 10 gives 600.
  EXPECT_EQ(tone.divisor, 600u);
  EXPECT_EQ(tone.writes, writes + 1);
  EXPECT_EQ(pc::Machine().speaker.value & kSpeakerBits, kSpeakerBits);

  Interrupts();
  // The second 10 leaves the divisor alone, yet the speaker stays on and the sound is still
  // current.
  EXPECT_EQ(tone.writes, writes + 1);
  EXPECT_EQ(pc::Machine().speaker.value & kSpeakerBits, kSpeakerBits);
  EXPECT_EQ(engine::Sound().current_sound, 2);

  // The zero step turns the speaker off. As it is also the last step, the same interrupt clears
  // the sound, its priority and its data pointer.
  Interrupts();
  EXPECT_EQ(pc::Machine().speaker.value & kSpeakerBits, 0);
  EXPECT_EQ(engine::Sound().current_sound, 0);
  EXPECT_EQ(engine::Sound().current_priority, 0);
  EXPECT_TRUE(engine::Sound().speaker_data.IsNull());
}

TEST_F(SoundTest, PriorityDecidesWhetherANewSoundReplacesThePlayingOne) {
  std::vector<Bytes> chunks = DefaultChunks();
  chunks[1] = SpeakerChunk(20, {30, 30, 30, 0});
  chunks[2] = SpeakerChunk(20, {40, 40, 40, 0});
  chunks[3] = SpeakerChunk(10, {50, 0});
  chunks[4] = SpeakerChunk(30, {60, 0});
  StartWith(engine::kSoundSpeaker, chunks);
  struct Case {
    int playing;
    int requested;
    int expected;
  };
  // With priorities 20, 20, 10 and 30 for sounds 1 to 4, an equal priority replaces (1 then 2), a
  // lower one is refused (1 then 3), and a higher one replaces (1 then 4, 3 then 1).
  const Case cases[] = {{1, 2, 2}, {1, 3, 1}, {1, 4, 4}, {3, 1, 1}};
  for (const Case& c : cases) {
    // Without this the sound left from the previous case, with its priority, could decide the next
    // one.
    engine::SD_Silence();
    engine::SD_PlaySound(c.playing);
    // One interrupt puts the sound under way without ending it, since even the shortest has two
    // steps.
    Interrupts();
    engine::SD_PlaySound(c.requested);
    EXPECT_EQ(engine::Sound().current_sound, c.expected) << c.playing << " then " << c.requested;
  }

  engine::SD_Silence();
  engine::SD_PlaySound(1);
  Interrupts(4);  // sound 1 has ended
  // Sound 3 was refused while sound 1 played. It is accepted now because the end of a sound resets
  // the priority.
  engine::SD_PlaySound(3);
  EXPECT_EQ(engine::Sound().current_sound, 3);
  Interrupts();
  EXPECT_EQ(pc::Machine().pit.channel[2].divisor, 50u * 60);
}

TEST_F(SoundTest, NoSoundForIndexMinusOneOrWithTheDeviceOff) {
  StartWith(engine::kSoundSpeaker);
  const std::uint32_t writes = pc::Machine().pit.channel[2].writes;
  engine::SD_PlaySound(-1);
  EXPECT_TRUE(engine::Sound().speaker_data.IsNull());

  ASSERT_EQ(engine::SD_SelectDevice(engine::kSoundOff), 1);
  engine::SD_PlaySound(3);
  // The interrupts give a wrongly started sound the chance to reach the timer channel, which the
  // write count would reveal.
  Interrupts(3);
  EXPECT_EQ(engine::Sound().current_sound, 0);
  EXPECT_EQ(pc::Machine().pit.channel[2].writes, writes);
  EXPECT_EQ(pc::Machine().speaker.value & kSpeakerBits, 0);
}

TEST_F(SoundTest, RefusedDeviceRequestsKeepTheDevice) {
  // The machine from SetUp has the FM card, so it is replaced before the manager starts and looks
  // for one.
  PowerOn(pc::Config{.fm_card = false});
  StartWith(engine::kSoundSpeaker);
  EXPECT_FALSE(engine::Sound().SD_AdLibPresent);
  for (int mode : {2, 3, -1}) {
    // A sound is started on each pass, so the zero checked below proves that the refused request
    // stopped it.
    engine::SD_PlaySound(4);
    EXPECT_EQ(engine::SD_SelectDevice(mode), 0) << mode;
    EXPECT_EQ(engine::Sound().SD_DeviceMode, engine::kSoundSpeaker);
    EXPECT_EQ(engine::Sound().current_sound, 0) << "a refused request still stops the sound";
    // The refusal must leave the timer rate as it was, or tick counting would drift.
    EXPECT_EQ(pc::Machine().pit.channel[0].divisor, 8514u);
  }
}

TEST_F(SoundTest, DetectionFindsTheFmCardOnlyWhenThereIsOne) {
  engine::SD_Init();
  EXPECT_TRUE(engine::Sound().SD_AdLibPresent);
  EXPECT_EQ(pc::Machine().fm.reg[0x01], 0x20);  // wave select enabled
  EXPECT_EQ(pc::Machine().fm.reg[0x02], 0);     // the rest cleared
  EXPECT_EQ(pc::Machine().fm.reg[0x04], 0);

  // A second machine without the card makes sure the result comes from the probe and not from the
  // earlier detection.
  PowerOn(pc::Config{.fm_card = false});
  engine::SD_Init();
  EXPECT_FALSE(engine::Sound().SD_AdLibPresent);
}

TEST_F(SoundTest, FmKeysOffOnAZeroByteAndOnAgainWithTheSameBlock) {
  std::vector<Bytes> chunks = DefaultChunks();
  // The zero in the middle is a pause and the last one is the end, which separates keying off from
  // finishing.
  chunks[engine::kFirstAdLibChunk + 3] = AdLibChunk(5, {0x81, 0, 0x92, 0}, 5);
  StartWith(engine::kSoundAdLib, chunks);
  const pc::Fm& fm = pc::Machine().fm;

  engine::SD_PlaySound(3);
  // Listed in the order of the instrument bytes. They are register pairs for the two operators of
  // the chip's first channel, and SD_PlaySound fills them before any interrupt arrives.
  const std::array<std::uint8_t, 10> instrument_regs{0x20, 0x23, 0x40, 0x43, 0x60,
                                                     0x63, 0x80, 0x83, 0xE0, 0xE3};
  for (std::size_t i = 0; i < instrument_regs.size(); ++i) {
    EXPECT_EQ(fm.reg[instrument_regs[i]], kTestInstrument[i])
        << std::hex << int{instrument_regs[i]};
  }

  Interrupts();
  EXPECT_EQ(fm.reg[0xA0], 0x81);
  // 0x20 is the key-on bit and the block sits from bit 2 up, so block 5 gives 0x20 | 0x14 = 0x34.
  EXPECT_EQ(fm.reg[0xB0], 0x20 | 5 << 2);

  const std::uint32_t reads = fm.status_reads;
  Interrupts();
  EXPECT_EQ(fm.reg[0xB0], 0);
  // The chip needs time after each write, which is spent reading its status: 6 reads after the
  // register number and 35 after the value. The total of 41 therefore means exactly one write.
  EXPECT_EQ(fm.status_reads - reads, 6u + 35u) << "one register write, with its settling reads";

  Interrupts();
  EXPECT_EQ(fm.reg[0xA0], 0x92);
  // The block is sent again with the key-on bit, because the pause had cleared the whole register.
  EXPECT_EQ(fm.reg[0xB0], 0x20 | 5 << 2);

  Interrupts();
  EXPECT_EQ(fm.reg[0xB0], 0);
  EXPECT_EQ(engine::Sound().current_sound, 0);
  EXPECT_TRUE(engine::Sound().adlib_data.IsNull());
}

TEST_F(SoundTest, SwitchingOffTheFmCardSilencesItsChannel) {
  StartWith(engine::kSoundAdLib);
  engine::SD_PlaySound(5);
  Interrupts();
  // The note must be sounding first, or the zero after the switch would prove nothing.
  ASSERT_NE(pc::Machine().fm.reg[0xB0], 0);
  ASSERT_EQ(engine::SD_SelectDevice(engine::kSoundOff), 1);
  EXPECT_EQ(pc::Machine().fm.reg[0xB0], 0);
  // The instrument had put 0x56 here, so switching off clears operator settings as well as the
  // key.
  EXPECT_EQ(pc::Machine().fm.reg[0x83], 0);
  // Sound 5 has seven steps and one has been used, so ten interrupts would run past the rest if it
  // were still playing.
  Interrupts(10);
  EXPECT_EQ(pc::Machine().fm.reg[0xB0], 0);
}

TEST_F(SoundTest, PlayingFailsForMissingZeroLengthOrBadSounds) {
  {
    // The device is selected but SD_LoadSounds is not called, so even sound 0 has no data.
    engine::SD_Init();
    ASSERT_EQ(engine::SD_SelectDevice(engine::kSoundSpeaker), 1);
    EXPECT_EQ(FatalOf([] { engine::SD_PlaySound(0); }), "SD_PlaySound() - Uncached sound");
  }
  {
    PowerOn(pc::Config{});
    std::vector<Bytes> chunks = DefaultChunks();
    chunks[4] = SpeakerChunk(1, {});
    StartWith(engine::kSoundSpeaker, chunks);
    EXPECT_EQ(FatalOf([] { engine::SD_PlaySound(4); }), "SD_PlaySound() - Zero length sound");
    // Each device has six sounds, so index 6 is one past the last. It must not reach into the
    // other device's chunks.
    EXPECT_EQ(FatalOf([] { engine::SD_PlaySound(6); }), "SD_PlaySound() - Uncached sound");
  }
  {
    PowerOn(pc::Config{});
    std::vector<Bytes> chunks = DefaultChunks();
    std::array<std::uint8_t, 16> no_envelope = kTestInstrument;
    // These two bytes go to registers 0x80 and 0x83. Clearing both is what makes the instrument
    // count as bad.
    no_envelope[6] = no_envelope[7] = 0;
    chunks[engine::kFirstAdLibChunk + 1] = AdLibChunk(1, {0x80, 0}, 4, no_envelope);
    StartWith(engine::kSoundAdLib, chunks);
    // Set after StartWith, because PowerOn installs ThrowFatal. The next SetUp puts that one back.
    engine::SetFatalHandler(NoteInterruptsAndThrow);
    EXPECT_EQ(FatalOf([] { engine::SD_PlaySound(1); }), "SDL_ALPlaySound() - Bad instrument");
    EXPECT_TRUE(interrupts_at_fatal) << "the exit runs with interrupts enabled";
    // Had the refused sound been left current, these interrupts would key the channel on.
    Interrupts(3);
    EXPECT_EQ(pc::Machine().fm.reg[0xB0], 0) << "the refused sound is not played";
  }
}

TEST_F(SoundTest, ReloadingReleasesTheOldSetOnce) {
  StartWith(engine::kSoundSpeaker);
  engine::SD_LoadSounds();  // the same set again
  ASSERT_EQ(engine::SD_SelectDevice(engine::kSoundOff), 1);
  engine::SD_LoadSounds();  // releases it and loads nothing
  // A further load with the sound off finds nothing to release, so a second release of the old set
  // would show here.
  engine::SD_LoadSounds();
  EXPECT_EQ(engine::Sound().loaded_set, engine::kSoundOff);
  for (std::uint16_t segment : engine::Sound().chunks) {
    EXPECT_EQ(segment, 0);
  }
  // After the empty loads a real set must still load and play.
  ASSERT_EQ(engine::SD_SelectDevice(engine::kSoundAdLib), 1);
  engine::SD_LoadSounds();
  engine::SD_PlaySound(2);
  EXPECT_EQ(engine::Sound().current_sound, 2);
}

}  // namespace
}  // namespace soundtest
