// soundtool DESCRIPTION OUTPUT_DIR: writes OUTPUT_DIR/AUDIOHED.ZDL and OUTPUT_DIR/AUDIOT.ZDL.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "description.h"
#include "soundfiles.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing before the check flushes buffered bytes, so a failed open, write or final flush all
  // show up in the stream state tested next.
  out.close();
  if (!out) {
    std::cerr << "soundtool: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: soundtool DESCRIPTION OUTPUT_DIR\n";
    return 64;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "soundtool: cannot read " << source.string() << "\n";
    return 1;
  }
  // Reads the bytes to the end of the file; an empty file gives an empty string, which still goes
  // to the parser.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  soundtool::SoundFiles files;
  try {
    // Parsing must come first, since the encoder dereferences both versions of each effect without
    // checking. Only DescriptionError is caught here.
    files = soundtool::EncodeSoundFiles(soundtool::ParseDescription(text));
  } catch (const soundtool::DescriptionError& error) {
    std::cerr << source.string();
    if (error.line() > 0) {
      std::cerr << ":" << error.line();
    }
    std::cerr << ": " << error.what() << "\n";
    return 1;
  }
  // The data file is not attempted if the header fails.
  const bool ok = WriteFile(output / "AUDIOHED.ZDL", files.header) &&
                  WriteFile(output / "AUDIOT.ZDL", files.data);
  return ok ? 0 : 1;
}
