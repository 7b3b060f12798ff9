// A directory of a test's own, for the files it makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh directory under the host's temporary directory, removed with all it
// holds when the object goes, also where a test took permissions away.
class TempDir {
 public:
  // The directory's name starts with `prefix`.
  explicit TempDir(std::string_view prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Makes it the current directory; the one before comes back when the
  // object goes.
  void Enter();

  // Writes a file, making the directories it lies in.
  void Put(std::string_view name, std::string_view content) const;
  void Put(std::string_view name, std::span<const std::uint8_t> bytes) const;
  std::string Get(std::string_view name) const;
  // The names in the directory itself, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> left_;  // the current directory before Enter
};

}  // namespace testsupport
