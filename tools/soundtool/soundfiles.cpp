/*
 * Lays out the chunks back to back in one buffer while recording in the other where each begins,
 * speaker versions first, then FM.
 */
#include "soundfiles.h"

namespace soundtool {
namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Lowest byte first: 0x1234 with bytes = 2 gives 0x34, 0x12.
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

void PutChunkHead(std::vector<std::uint8_t>& out, std::size_t steps, std::uint16_t priority) {
  PutLittleEndian(out, static_cast<std::uint32_t>(steps), 4);
  PutLittleEndian(out, priority, 2);
}

}  // namespace

SoundFiles EncodeSoundFiles(const Description& description) {
  SoundFiles files;
  // Must run before a chunk is appended, as the current data size is that chunk's start.
  const auto offset = [&files] {
    PutLittleEndian(files.header, static_cast<std::uint32_t>(files.data.size()), 4);
  };
  for (const Effect& effect : description) {
    offset();
    const SpeakerVersion& speaker = *effect.speaker;
    PutChunkHead(files.data, speaker.steps.size(), speaker.priority);
    files.data.insert(files.data.end(), speaker.steps.begin(), speaker.steps.end());
  }
  for (const Effect& effect : description) {
    offset();
    const FmVersion& fm = *effect.fm;
    // The count covers the steps alone, so an FM chunk with 10 steps takes 6 + 16 + 1 + 10 = 33
    // bytes.
    PutChunkHead(files.data, fm.steps.size(), fm.priority);
    files.data.insert(files.data.end(), fm.instrument.begin(), fm.instrument.end());
    files.data.push_back(fm.block);
    files.data.insert(files.data.end(), fm.steps.begin(), fm.steps.end());
  }
  offset();  // the end of the last chunk
  return files;
}

}  // namespace soundtool
