// slibtool: packs files into an SLIB picture library, lists one, unpacks one.
// Unpacking writes only new files, never through a link, and all or nothing;
// names from a library are shown with control characters escaped.
//
//   slibtool pack [--version N] LIBRARY [--store | --compress] [NAME=]FILE ...
//   slibtool list LIBRARY
//   slibtool unpack LIBRARY DIRECTORY
//
// An entry is named NAME, or else after its file, in capitals. --store and
// --compress choose the type of the files after them; LZHUF is the default.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// A name from a library as it can be shown on a terminal: control
// characters, bytes above 7Eh and the backslash escaped.
std::string Shown(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte > 0x7E) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

bool HasControl(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// A new file of its own: never an existing name, never through a link.
void WriteNewFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw slib::Error("cannot create " + Shown(path.string()) + ": " + std::strerror(errno));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      ::unlink(path.c_str());
      throw slib::Error("cannot write " + Shown(path.string()) + ": " + std::strerror(e));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    throw slib::Error("cannot write " + Shown(path.string()));
  }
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
    std::printf("%-15s %-7s type %u %8u -> %8u\n", Shown(entry.name).c_str(),
                TypeName(entry.compression), entry.compression, entry.stored_size,
                entry.expanded_size);
  }
  return 0;
}

// Every entry is checked, and expanded, before the first file is written:
// a library that cannot be unpacked whole leaves nothing behind.
int Unpack(const fs::path& path, const fs::path& directory) {
  const std::vector<std::uint8_t> file = ReadFile(path);
  const slib::Library library = slib::ReadLibrary(file);
  std::vector<std::vector<std::uint8_t>> contents;
  std::set<std::string> names;
  for (const slib::LibraryEntry& entry : library.entries) {
    // Names come from the file: nothing may land outside the directory.
    if (entry.name.empty() || entry.name == "." || entry.name == ".." ||
        entry.name.find_first_of("/\\") != std::string::npos || HasControl(entry.name)) {
      throw slib::Error("entry name '" + Shown(entry.name) + "' is not a file name");
    }
    if (!names.insert(entry.name).second) {
      throw slib::Error("entry " + Shown(entry.name) + " twice");
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(directory / entry.name, ec))) {
      throw slib::Error(Shown((directory / entry.name).string()) + " exists");
    }
    contents.push_back(slib::EntryData(entry));
  }
  fs::create_directories(directory);
  std::vector<fs::path> written;
  try {
    for (std::size_t i = 0; i < contents.size(); ++i) {
      const fs::path target = directory / library.entries[i].name;
      WriteNewFile(target, contents[i]);
      written.push_back(target);
    }
  } catch (const slib::Error&) {
    for (const fs::path& done : written) ::unlink(done.c_str());
    throw;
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
