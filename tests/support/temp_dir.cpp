/*
 * Gives a test a uniquely named directory and takes it away again with the object. The constructor
 * makes the directory, and the file methods work relative to its path whether or not it is the
 * current one. Enter remembers where the process was, and the destructor goes back there before it
 * removes the tree.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Removes the tree under `path`, giving each directory back the permissions
// its removal needs first. Errors are ignored: this runs in destructors.
void RemoveTree(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a directory is removed as a link and its
  // target's contents stay.
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      RemoveTree(it->path());
    }
  }
  fs::remove(path, ec);
}

}  // namespace

TempDir::TempDir(std::string_view prefix) {
  // mkdtemp writes the final name over the six X characters, so the pattern must be a string of
  // our own that can be changed.
  std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (left_) {
    std::error_code ec;
    fs::current_path(*left_, ec);
  }
  RemoveTree(path_);
}

void TempDir::Enter() {
  // Only the first call notes the directory to return to; a second one would otherwise note the
  // temporary directory itself.
  if (!left_) left_ = fs::current_path();
  fs::current_path(path_);
}

void TempDir::Put(std::string_view name, std::string_view content) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
}

void TempDir::Put(std::string_view name, std::span<const std::uint8_t> bytes) const {
  Put(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempDir::Get(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
