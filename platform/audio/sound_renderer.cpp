#include "platform/audio/sound_renderer.h"

#include <adplug/nemuopl.h>

#include <algorithm>
#include <cmath>

namespace pc::audio {
namespace {

constexpr float kSpeakerAmplitude = 0.25f;
constexpr float kFmGain = 1.0f;
// A first-order high-pass near 10 Hz removes the speaker's DC step without
// touching audible tones, so switching it on and off does not click.
constexpr float kDcPole = 0.9986f;

// After the last note is keyed off the chip is left to finish its release for
// this long; after that it is silent and is not rendered until the next write.
constexpr int kFmReleaseSeconds = 5;
constexpr std::int64_t kMaxSpan = 4096;

// Correction of the two samples around a step of a band-limited square wave.
float PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

}  // namespace

SoundRenderer::SoundRenderer(int sample_rate)
    : rate_(sample_rate), fm_(std::make_unique<CNemuopl>(sample_rate)) {
  fm_->init();
}

SoundRenderer::~SoundRenderer() = default;

std::int64_t SoundRenderer::SampleAt(Ticks t) const {
  // Split so that the product cannot overflow on long runs.
  return t / kTimerClockHz * rate_ + t % kTimerClockHz * rate_ / kTimerClockHz;
}

void SoundRenderer::Apply(const SoundEvent& event) { queue_.push_back(event); }

void SoundRenderer::SpeakerChanged() {
  const bool on = (gate_ & 3) == 3;
  const double frequency = static_cast<double>(kTimerClockHz) / divisor_;
  // Tones above the output's band are inaudible on a PC speaker as well.
  const bool audible = frequency < rate_ * 0.45;
  if (on && audible && !speaker_on_) {
    phase_ = 0.0;
  }
  speaker_on_ = on && audible;
  increment_ = frequency / rate_;
}

void SoundRenderer::ApplyNow(const SoundEvent& event) {
  switch (event.kind) {
    case SoundEvent::Kind::SpeakerGate:
      gate_ = static_cast<std::uint8_t>(event.a & 3);
      SpeakerChanged();
      break;
    case SoundEvent::Kind::SpeakerDivisor:
      divisor_ = event.a == 0 ? 65536 : event.a;
      SpeakerChanged();
      break;
    case SoundEvent::Kind::FmRegister:
      fm_->write(event.a, event.b);
      fm_used_ = true;
      fm_silent_samples_ = 0;
      if (event.a >= 0xB0 && event.a <= 0xB8) {
        const auto bit = static_cast<std::uint16_t>(1u << (event.a - 0xB0));
        fm_keys_on_ = (event.b & 0x20) ? (fm_keys_on_ | bit) : (fm_keys_on_ & ~bit);
      }
      break;
  }
}

float SoundRenderer::SpeakerSample() {
  float target = 0.0f;
  if (speaker_on_) {
    float square = phase_ < 0.5 ? 1.0f : -1.0f;
    square += PolyBlep(phase_, increment_);
    double half = phase_ + 0.5;
    if (half >= 1.0) {
      half -= 1.0;
    }
    square -= PolyBlep(half, increment_);
    target = square * kSpeakerAmplitude;
    phase_ += increment_;
    if (phase_ >= 1.0) {
      phase_ -= std::floor(phase_);
    }
  }
  level_ = target;
  const float out = level_ - dc_in_ + kDcPole * dc_out_;
  dc_in_ = level_;
  dc_out_ = out;
  return out;
}

void SoundRenderer::RenderSpan(std::size_t count, std::vector<std::int16_t>& out) {
  if (count == 0) {
    return;
  }
  const bool fm_sounding =
      fm_used_ &&
      (fm_keys_on_ != 0 || fm_silent_samples_ < std::int64_t{kFmReleaseSeconds} * rate_);
  if (fm_sounding) {
    fm_buffer_.assign(count * 2, 0);
    fm_->update(fm_buffer_.data(), static_cast<int>(count));
    if (fm_keys_on_ == 0) {
      fm_silent_samples_ += static_cast<std::int64_t>(count);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    float mixed = SpeakerSample();
    if (fm_sounding) {
      mixed += kFmGain * static_cast<float>(fm_buffer_[2 * i] + fm_buffer_[2 * i + 1]) / 65536.0f;
    }
    const float clamped = std::clamp(mixed, -1.0f, 1.0f);
    out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
  }
  position_ += static_cast<std::int64_t>(count);
}

bool SoundRenderer::SkipSilence(std::size_t count) {
  if (!queue_.empty()) {
    return false;
  }
  position_ += static_cast<std::int64_t>(count);
  // The FM chip's rest after its last note counts skipped samples too.
  if (fm_keys_on_ == 0) {
    fm_silent_samples_ += static_cast<std::int64_t>(count);
  }
  return true;
}

void SoundRenderer::RenderUntil(Ticks until, std::vector<std::int16_t>& out) {
  const std::int64_t end = SampleAt(until);
  if (end > position_) {
    Render(static_cast<std::size_t>(end - position_), out);
  }
}

void SoundRenderer::Render(std::size_t count, std::vector<std::int16_t>& out) {
  const std::int64_t end = position_ + static_cast<std::int64_t>(count);
  std::size_t next = 0;
  while (position_ < end) {
    while (next < queue_.size() && SampleAt(queue_[next].at) <= position_) {
      ApplyNow(queue_[next++]);
    }
    // Spans are short enough for the FM chip's rest to begin on time.
    std::int64_t stop = std::min(end, position_ + kMaxSpan);
    if (next < queue_.size()) {
      stop = std::min(stop, SampleAt(queue_[next].at));
    }
    RenderSpan(static_cast<std::size_t>(stop - position_), out);
  }
  while (next < queue_.size() && SampleAt(queue_[next].at) <= position_) {
    ApplyNow(queue_[next++]);
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next));
}

}  // namespace pc::audio
