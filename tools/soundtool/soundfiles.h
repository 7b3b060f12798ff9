// The two sound files: the offset table and the chunks it points into.
#pragma once

#include <cstdint>
#include <vector>

#include "description.h"

namespace soundtool {

struct SoundFiles {
  std::vector<std::uint8_t> header;  // AUDIOHED.ZDL
  std::vector<std::uint8_t> data;    // AUDIOT.ZDL
};

// Chunks 0-5 are the speaker versions of effects 0-5, chunks 6-11 their FM versions.
SoundFiles EncodeSoundFiles(const Description& description);

}  // namespace soundtool
