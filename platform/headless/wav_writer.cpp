/*
 * Writes 16-bit samples to a WAV file whose length is not known in advance. The constructor writes
 * a header with a data size of zero, Append adds samples and counts their bytes, and Close goes
 * back to the start and writes the header again with the final sizes. A failed write clears `ok_`,
 * after which Append does nothing and Close returns false.
 */
#include "platform/headless/wav_writer.h"

#include <array>
#include <limits>
#include <vector>

namespace pc::headless {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kBytesPerSample = kBitsPerSample / 8;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// WAV is little-endian, so the low half goes first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The array has five characters because of the terminating zero, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int sample_rate, int channels)
    : file_(std::fopen(path.c_str(), "wb")), sample_rate_(sample_rate), channels_(channels) {
  if (file_) WriteHeader();
}

WavWriter::~WavWriter() {
  if (file_) Close();
}

void WavWriter::WriteHeader() {
  const auto channels = static_cast<std::uint16_t>(channels_);
  const auto rate = static_cast<std::uint32_t>(sample_rate_);
  std::vector<std::uint8_t> h;
  PutTag(h, "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 36 plus the bytes of the samples.
  Put32(h, kHeaderBytes - 8 + data_bytes_);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);
  Put16(h, kPcm);
  Put16(h, channels);
  Put32(h, rate);
  Put32(h, rate * channels * kBytesPerSample);
  Put16(h, static_cast<std::uint16_t>(channels * kBytesPerSample));
  Put16(h, kBitsPerSample);
  PutTag(h, "data");
  Put32(h, data_bytes_);
  if (std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size()) ok_ = false;
}

void WavWriter::Append(std::span<const std::int16_t> samples) {
  if (!Ok() || samples.empty()) return;
  // A RIFF file ends at 4 GiB; longer runs keep their first part.
  const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes - data_bytes_;
  const std::size_t count = std::min<std::size_t>(samples.size(), room / kBytesPerSample);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * kBytesPerSample);
  for (std::size_t i = 0; i < count; ++i) Put16(bytes, static_cast<std::uint16_t>(samples[i]));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) ok_ = false;
  data_bytes_ += static_cast<std::uint32_t>(bytes.size());
}

bool WavWriter::Close() {
  if (!file_) return false;
  if (ok_ && std::fseek(file_.get(), 0, SEEK_SET) == 0) {
    WriteHeader();
  } else {
    ok_ = false;
  }
  // release() keeps the deleter from closing the file again. Buffered data may be written only
  // now, so the result counts.
  if (std::fclose(file_.release()) != 0) ok_ = false;
  return ok_;
}

}  // namespace pc::headless
