// A 16-bit PCM WAV file written as the samples come; the sizes in the header
// are filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace pc::headless {

class WavWriter {
 public:
  // Creates the file; Ok() tells whether that worked.
  WavWriter(const std::string& path, int sample_rate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Ok() const { return file_ != nullptr && ok_; }
  // Interleaved samples when there is more than one channel.
  void Append(std::span<const std::int16_t> samples);
  // Completes the header and closes the file; false when anything failed.
  bool Close();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void WriteHeader();

  std::unique_ptr<std::FILE, FileCloser> file_;
  int sample_rate_;
  int channels_;
  std::uint32_t data_bytes_ = 0;
  bool ok_ = true;
};

}  // namespace pc::headless
