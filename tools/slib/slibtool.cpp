// slibtool: packs files into an SLIB picture library, lists one, unpacks one.
//
//   slibtool pack [--version N] LIBRARY [--store | --compress] [NAME=]FILE ...
//   slibtool list LIBRARY
//   slibtool unpack LIBRARY DIRECTORY
//
// An entry is named NAME, or else after its file, in capitals. --store and
// --compress choose the type of the files after them; LZHUF is the default.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/slib/slibpack.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 64;

int Usage() {
  std::cerr << "usage: slibtool pack [--version N] LIBRARY [--store | --compress] [NAME=]FILE ...\n"
               "       slibtool list LIBRARY\n"
               "       slibtool unpack LIBRARY DIRECTORY\n";
  return kUsageError;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw slib::Error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written beside the target and renamed, so a failed run leaves no half file.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw slib::Error("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

int Pack(const std::vector<std::string_view>& args) {
  std::size_t i = 0;
  std::uint16_t version = slib::kNewestVersion;
  if (i + 1 < args.size() && args[i] == "--version") {
    const int value = std::stoi(std::string(args[i + 1]));
    if (value < 0 || value > 0xFFFF) throw slib::Error("version out of range");
    version = static_cast<std::uint16_t>(value);
    i += 2;
  }
  if (i >= args.size()) return Usage();
  const fs::path library(args[i++]);

  std::vector<slib::Entry> entries;
  std::set<std::string> names;
  std::uint16_t compression = slib::kLzhuf;
  for (; i < args.size(); ++i) {
    if (args[i] == "--store") {
      compression = slib::kStored;
      continue;
    }
    if (args[i] == "--compress") {
      compression = slib::kLzhuf;
      continue;
    }
    const std::string_view arg = args[i];
    const std::size_t equals = arg.find('=');
    const fs::path file(equals == std::string_view::npos ? arg : arg.substr(equals + 1));
    slib::Entry entry;
    entry.name = Upper(equals == std::string_view::npos ? file.filename().string()
                                                        : std::string(arg.substr(0, equals)));
    if (!names.insert(entry.name).second) throw slib::Error("entry " + entry.name + " twice");
    entry.data = ReadFile(file);
    entry.compression = compression;
    entries.push_back(std::move(entry));
  }
  WriteFile(library, slib::PackLibrary(entries, version));
  return 0;
}

const char* TypeName(std::uint16_t compression) {
  switch (compression) {
    case slib::kStored:
      return "stored";
    case slib::kLzhuf:
      return "lzhuf";
    default:
      return "unknown";
  }
}

int List(const fs::path& path) {
  const std::vector<std::uint8_t> file = ReadFile(path);
  const slib::Library library = slib::ReadLibrary(file);
  std::printf("version %u, %zu entries\n", library.version, library.entries.size());
  for (const slib::LibraryEntry& entry : library.entries) {
    std::printf("%-15s %-7s type %u %8u -> %8u\n", entry.name.c_str(), TypeName(entry.compression),
                entry.compression, entry.stored_size, entry.expanded_size);
  }
  return 0;
}

int Unpack(const fs::path& path, const fs::path& directory) {
  const std::vector<std::uint8_t> file = ReadFile(path);
  const slib::Library library = slib::ReadLibrary(file);
  fs::create_directories(directory);
  for (const slib::LibraryEntry& entry : library.entries) {
    // Names come from the file: nothing may land outside the directory.
    if (entry.name.empty() || entry.name == "." || entry.name == ".." ||
        entry.name.find_first_of("/\\") != std::string::npos) {
      throw slib::Error("entry name '" + entry.name + "' is not a file name");
    }
    WriteFile(directory / entry.name, slib::EntryData(entry));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + std::min(argc, 2), argv + argc);
  const std::string_view command = argc >= 2 ? argv[1] : "";
  try {
    if (command == "pack") return Pack(args);
    if (command == "list" && args.size() == 1) return List(args[0]);
    if (command == "unpack" && args.size() == 2) return Unpack(args[0], args[1]);
    return Usage();
  } catch (const std::exception& error) {
    std::cerr << "slibtool: " << error.what() << "\n";
    return 1;
  }
}
