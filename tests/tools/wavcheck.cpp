// wavcheck FILE FROM_MS TO_MS: the loudness and the pitch of a stretch of a
// 16-bit mono WAV file, for end-to-end checks of what a run sounded like.
// Prints "rms R hz F" (F from rising zero crossings, 0 when silent). A file
// without a WAV header is taken as raw 16-bit mono samples at 44,100 Hz, as an
// audio device's recording gives them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: wavcheck FILE FROM_MS TO_MS\n");
    return 64;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
  const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                   std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
  if (!wav) {
    rate = 44100;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      samples.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
  }
  for (std::size_t at = 12; wav && at + 8 <= bytes.size();) {
    const std::uint32_t size = Le32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) break;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      rate = Le32(&bytes[body + 4]);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        samples.push_back(static_cast<std::int16_t>(bytes[body + i] | bytes[body + i + 1] << 8));
      }
    }
    at = body + size + (size & 1);
  }
  if (rate == 0) {
    std::fprintf(stderr, "wavcheck: no format chunk\n");
    return 1;
  }
  const auto from = std::min(samples.size(), std::stoul(argv[2]) * rate / 1000);
  const auto to = std::min(samples.size(), std::stoul(argv[3]) * rate / 1000);
  double sum = 0;
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = from; i < to; ++i) {
    sum += double(samples[i]) * samples[i];
    if (i > from && samples[i - 1] < 0 && samples[i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  }
  const double rms = to > from ? std::sqrt(sum / double(to - from)) : 0.0;
  const double hz = crossings > 1 ? (crossings - 1) * double(rate) / double(last - first) : 0.0;
  std::printf("rms %.0f hz %.1f\n", rms, hz);
  return 0;
}
