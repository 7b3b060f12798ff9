// Turns the stamped speaker and FM port writes into samples: a band-limited
// square wave for the speaker, libadplug's Nuked OPL2 core for the FM chip.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/machine.h"

class Copl;

namespace pc::audio {

inline constexpr int kSampleRate = 44100;

class SoundRenderer {
 public:
  explicit SoundRenderer(int sample_rate = kSampleRate);
  ~SoundRenderer();
  SoundRenderer(const SoundRenderer&) = delete;
  SoundRenderer& operator=(const SoundRenderer&) = delete;

  // Events must come in the order of their stamps; one stamped before the
  // last rendered sample takes effect at once.
  void Apply(const SoundEvent& event);
  // Appends mono samples up to (not including) the sample at emulated time `until`.
  void RenderUntil(Ticks until, std::vector<std::int16_t>& out);
  // Appends `count` mono samples.
  void Render(std::size_t count, std::vector<std::int16_t>& out);
  // Counts `count` samples as rendered without making them, for a caller that
  // knows the output is silent; false (and nothing done) while events wait.
  bool SkipSilence(std::size_t count);

  std::int64_t SamplesRendered() const { return position_; }
  std::int64_t SampleAt(Ticks t) const;
  int sample_rate() const { return rate_; }

 private:
  void ApplyNow(const SoundEvent& event);
  void RenderSpan(std::size_t count, std::vector<std::int16_t>& out);
  void SpeakerChanged();
  float SpeakerSample();

  int rate_;
  std::int64_t position_ = 0;  // samples rendered so far
  std::vector<SoundEvent> queue_;

  // Speaker: channel 2's square wave while both gate bits are set.
  std::uint8_t gate_ = 0;
  std::uint32_t divisor_ = 65536;
  bool speaker_on_ = false;
  double phase_ = 0.0;      // 0..1 within the period; high in the first half
  double increment_ = 0.0;  // period fraction per sample
  float level_ = 0.0f;      // current band-limited level before the DC filter
  float dc_in_ = 0.0f, dc_out_ = 0.0f;

  // FM chip.
  std::unique_ptr<Copl> fm_;
  bool fm_used_ = false;
  std::uint16_t fm_keys_on_ = 0;        // channels 0-8 with their key-on bit set
  std::int64_t fm_silent_samples_ = 0;  // rendered since the last key went off
  std::vector<short> fm_buffer_;
};

}  // namespace pc::audio
