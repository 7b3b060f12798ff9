// The sound of a run in a WAV file: the machine's stamped speaker and FM
// writes rendered in emulated time, so the file lasts as long as the run.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sound_renderer.h"
#include "platform/headless/wav_writer.h"
#include "platform/host/modules.h"
#include "platform/machine.h"

namespace pc::headless {

class SoundRecording final : public SoundRecorder {
 public:
  explicit SoundRecording(const std::string& path);
  bool Ok() const override { return wav_.Ok(); }

  // For pc::SetSoundListener: renders up to the event's time, then applies it.
  void OnSound(const SoundEvent& event) override;
  // Renders the rest of the run up to `end` and completes the file.
  bool Finish(Ticks end) override;

 private:
  void RenderUntil(Ticks t);

  audio::SoundRenderer renderer_;
  WavWriter wav_;
  Ticks rendered_to_ = 0;
};

}  // namespace pc::headless
