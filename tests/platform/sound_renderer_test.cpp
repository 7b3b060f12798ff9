// Speaker and FM synthesis from stamped port writes.
#include "platform/audio/sound_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using pc::SoundEvent;
using pc::audio::SoundRenderer;

// Frequency from rising zero crossings, over the whole buffer.
double MeasuredFrequency(const std::vector<std::int16_t>& s, int rate) {
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    // Only the step from below zero up to zero or above counts, which a plain tone makes once a
    // cycle.
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0) {
        first = i;
      }
      last = i;
      ++crossings;
    }
  }
  // One crossing bounds no full cycle, and with first equal to last the division below would be by
  // zero.
  if (crossings < 2) {
    return 0.0;
  }
  // The crossings bound one cycle fewer than their number: at samples 100, 200 and 300 with a rate
  // of 44100, that is 2 * 44100 / 200 = 441 Hz.
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    // Widened to int first, as the magnitude of -32768 does not fit in sixteen bits.
    peak = std::max(peak, std::abs(int{s[i]}));
  }
  return peak;
}

TEST(SoundRenderer, SpeakerPlaysTheDivisorsFrequencyWhileBothGateBitsAreSet) {
  struct Case {
    std::uint16_t divisor;
    double hz;
  } cases[] = {{600, 1193182.0 / 600}, {1084, 1193182.0 / 1084}, {2712, 1193182.0 / 2712}};
  // The tone is the timer clock over the divisor, so 2712 gives about 440 Hz. Half a second holds
  // some 220 such cycles, enough to keep the rounding of crossings to whole samples well inside
  // the 1% allowed.
  for (const Case& c : cases) {
    SoundRenderer r;
    r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerDivisor, .a = c.divisor});
    r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerGate, .a = 3});
    std::vector<std::int16_t> out;
    r.Render(pc::audio::kSampleRate / 2, out);
    EXPECT_NEAR(MeasuredFrequency(out, pc::audio::kSampleRate), c.hz, c.hz * 0.01);
    EXPECT_GT(Peak(out), 4000);
  }
}

TEST(SoundRenderer, SpeakerIsSilentWithOneGateBitAndAfterItStops) {
  SoundRenderer r;
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerDivisor, .a = 1000});
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerGate, .a = 1});
  // Stamps count timer clocks, so the speaker has one gate bit up to 0.5 s, both up to 1 s and
  // none from there to the end at 2 s.
  const pc::Ticks half = pc::kTimerClockHz / 2;
  r.Apply({.at = half, .kind = SoundEvent::Kind::SpeakerGate, .a = 3});
  r.Apply({.at = 2 * half, .kind = SoundEvent::Kind::SpeakerGate, .a = 0});
  std::vector<std::int16_t> out;
  r.RenderUntil(4 * half, out);
  // ASSERT, because the iterator ranges below would run past the end of a shorter buffer.
  ASSERT_EQ(out.size(), 2u * pc::audio::kSampleRate);
  const auto at = [&](double seconds) {
    return static_cast<std::size_t>(seconds * pc::audio::kSampleRate);
  };
  EXPECT_EQ(Peak(std::vector<std::int16_t>(out.begin(), out.begin() + at(0.5))), 0);
  EXPECT_GT(Peak(std::vector<std::int16_t>(out.begin() + at(0.5), out.begin() + at(1.0))), 4000);
  // After the tone the DC filter settles; well after, nothing is left.
  EXPECT_LT(Peak(out, at(1.5)), 100);
}

TEST(SoundRenderer, UltrasonicDivisorsStaySilentInsteadOfAliasing) {
  SoundRenderer r;
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerDivisor, .a = 60});  // 19.9 kHz
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerGate, .a = 3});
  std::vector<std::int16_t> out;
  r.Render(4410, out);
  // Exactly zero although both gate bits are set: the tone is left out, not just made quieter.
  EXPECT_EQ(Peak(out), 0);
}

TEST(SoundRenderer, FmNoteSoundsAtItsPitch) {
  SoundRenderer r;
  // The last two writes set the pitch: 44h is the low byte of the F-number, and 32h holds its top
  // bits (2), block 4 and the key-on bit 20h. Key-on comes last, once the rest of the note is set.
  const std::pair<std::uint8_t, std::uint8_t> note[] = {
      {0x01, 0x20}, {0x20, 0x01}, {0x23, 0x01}, {0x40, 0x3F}, {0x43, 0x00}, {0x60, 0xF0},
      {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}, {0xC0, 0x00}, {0xA0, 0x44}, {0xB0, 0x32},
  };
  for (const auto& [reg, value] : note) {
    r.Apply({.at = 0, .kind = SoundEvent::Kind::FmRegister, .a = reg, .b = value});
  }
  std::vector<std::int16_t> out;
  r.Render(pc::audio::kSampleRate / 2, out);
  // F-number 244h in block 4: 580 * 49716 / 2^16 Hz.
  const double expected = 580.0 * 49716.0 / 65536.0;
  EXPECT_GT(Peak(out), 1000);
  EXPECT_NEAR(MeasuredFrequency(out, pc::audio::kSampleRate), expected, expected * 0.02);
}

TEST(SoundRenderer, FmChipRestsWhenSilentAndWakesForTheNextNote) {
  SoundRenderer r;
  const std::pair<std::uint8_t, std::uint8_t> note[] = {
      {0x20, 0x01}, {0x23, 0x01}, {0x40, 0x3F}, {0x43, 0x00}, {0x60, 0xF0},
      {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}, {0xA0, 0x44}, {0xB0, 0x32},
  };
  for (const auto& [reg, value] : note) {
    r.Apply({.at = 0, .kind = SoundEvent::Kind::FmRegister, .a = reg, .b = value});
  }
  const pc::Ticks second = pc::kTimerClockHz;
  // 12h is 32h without the key-on bit, so the note is released at an unchanged pitch.
  r.Apply({.at = second, .kind = SoundEvent::Kind::FmRegister, .a = 0xB0, .b = 0x12});
  // Only this register is written again, so the chip must have kept the rest of the note while it
  // rested.
  r.Apply({.at = 8 * second, .kind = SoundEvent::Kind::FmRegister, .a = 0xB0, .b = 0x32});
  std::vector<std::int16_t> out;
  r.RenderUntil(9 * second, out);
  const auto at = [](int s) { return static_cast<std::size_t>(s) * pc::audio::kSampleRate; };
  EXPECT_GT(Peak(std::vector<std::int16_t>(out.begin(), out.begin() + at(1))), 1000);
  EXPECT_EQ(Peak(std::vector<std::int16_t>(out.begin() + at(7), out.begin() + at(8))), 0);
  EXPECT_GT(Peak(out, at(8)), 1000);
}

TEST(SoundRenderer, LateEventsTakeEffectAtOnce) {
  SoundRenderer r;
  std::vector<std::int16_t> out;
  // Moves the sample clock past 0, so that the events stamped 0 below are already late.
  r.Render(1000, out);
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerDivisor, .a = 1000});
  r.Apply({.at = 0, .kind = SoundEvent::Kind::SpeakerGate, .a = 3});
  r.Render(1000, out);
  // Render appends to the buffer, so the second call's samples start at index 1000.
  EXPECT_GT(Peak(out, 1000), 4000);
  EXPECT_EQ(r.SamplesRendered(), 2000);
}

// Skipped silence keeps the sample clock, and a waiting event is never skipped.
TEST(SoundRenderer, SilenceIsSkippedOnlyWhileNoEventWaits) {
  constexpr int kRate = pc::audio::kSampleRate;
  SoundRenderer r;
  EXPECT_TRUE(r.SkipSilence(1000));
  EXPECT_EQ(r.SamplesRendered(), 1000);
  // A tone from one second on.
  r.Apply({.at = pc::kTimerClockHz, .kind = SoundEvent::Kind::SpeakerDivisor, .a = 1000});
  r.Apply({.at = pc::kTimerClockHz, .kind = SoundEvent::Kind::SpeakerGate, .a = 3});
  // The tone is still most of a second away, yet the skip is refused outright and the clock stays
  // where it was.
  EXPECT_FALSE(r.SkipSilence(1000));
  EXPECT_EQ(r.SamplesRendered(), 1000);
  std::vector<std::int16_t> out;
  // The buffer starts at sample 1000, so the tone, due at sample kRate, begins at index kRate -
  // 1000. The silence check stops 100 samples short of that, and the loudness check starts 1000
  // samples after it.
  r.Render(kRate * 3 / 2 - 1000, out);
  EXPECT_EQ(Peak(std::vector<std::int16_t>(out.begin(), out.begin() + kRate - 1100)), 0);
  EXPECT_GT(Peak(out, kRate), 4000);
}

}  // namespace
