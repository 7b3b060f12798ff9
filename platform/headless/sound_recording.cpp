#include "platform/headless/sound_recording.h"

#include <algorithm>
#include <vector>

namespace pc::headless {
namespace {
constexpr int kMono = 1;
// Long stretches are rendered a second at a time to keep the buffer small.
constexpr Ticks kChunk = kTimerClockHz;
}  // namespace

SoundRecording::SoundRecording(const std::string& path) : wav_(path, audio::kSampleRate, kMono) {}

void SoundRecording::RenderUntil(Ticks t) {
  std::vector<std::int16_t> samples;
  for (Ticks at = rendered_to_; at < t;) {
    at = std::min(t, at + kChunk);
    samples.clear();
    renderer_.RenderUntil(at, samples);
    wav_.Append(samples);
  }
  rendered_to_ = std::max(rendered_to_, t);
}

void SoundRecording::OnSound(const SoundEvent& event) {
  RenderUntil(event.at);
  renderer_.Apply(event);
}

bool SoundRecording::Finish(Ticks end) {
  RenderUntil(end);
  return wav_.Close();
}

}  // namespace pc::headless
