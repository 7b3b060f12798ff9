// The media module's entry: PNG files and the WAV recording of a run.
#include "platform/headless/sound_recording.h"
#include "platform/host/modules.h"
#include "platform/host/png_writer.h"

namespace {

std::unique_ptr<pc::SoundRecorder> Record(const std::string& path) {
  return std::make_unique<pc::headless::SoundRecording>(path);
}

}  // namespace

extern "C" const pc::MediaModule pc_media_module{&pc::WritePng, &Record};
