// Drives, directories, full-path expansion and name resolution on the host.
#include "platform/dos/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/data.h"
#include "platform/dos/errors.h"
#include "platform/machine/cp437.h"

namespace pc::dos {
namespace {

struct PathState {
  std::string data_directory;
  std::string state_directory;
};
// Set by the two setters and read by StateDirectory and InDataDirectory; an empty string means
// that the directory is not set.
PathState g_paths;

// There are no drive letters on the host: one drive, number 0.
constexpr std::uint8_t kOnlyDrive = 0;
constexpr std::uint32_t kDriveCount = 1;

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    // When no slash is left, the end of the path stands in for it, and start then moves past the
    // end and stops the loop. Empty pieces are dropped: "/a//b/" gives "a" and "b".
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) {
      parts.emplace_back(path.substr(start, slash - start));
    }
    start = slash + 1;
  }
  return parts;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link counts as an existing name and is not swapped
  // for another entry.
  return ::lstat(path.c_str(), &st) == 0;
}

// The host path of the DOS path `path` under the host directory `base`
// ("" or ending in "/"), as ResolveCase describes.
std::string Resolve(std::string base, std::string_view path) {
  std::string as_written = base + HostName(path);
  if (path.empty() || EntryExists(as_written)) {
    return as_written;
  }
  const std::vector<std::string> parts = Components(path);
  const bool trailing_slash = path.back() == '/';
  std::string out = std::move(base);
  if (path.front() == '/') {
    out += '/';
  }
  // Cleared at the first component without a match, since nothing can be found below it. With only
  // "docs" on the host, "Docs/New.txt" becomes "docs/New.txt", which can then be created in the
  // directory that was found.
  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = HostName(part);
    if (resolving && part != "." && part != ".." && !EntryExists(out + name)) {
      // The search gets the DOS spelling, not the host name, because FindNoCase compares entries
      // as the program sees them. An empty `out` means the current directory.
      if (auto found = FindNoCase(out.empty() ? "." : out, part)) {
        name = std::move(*found);
      } else {
        resolving = false;
      }
    }
    out += name;
    if (i + 1 < parts.size() || trailing_slash) {
      out += '/';
    }
  }
  return out;
}

}  // namespace

// Only A to Z change, whatever the locale; other code page 437 letters, such as accented ones,
// must match byte for byte.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string HostName(std::string_view dos_name) { return Cp437ToUtf8(dos_name); }
std::string DosName(std::string_view host_name) { return Utf8ToCp437(host_name); }

std::optional<std::string> FindNoCase(const std::string& directory, std::string_view name) {
  std::error_code ec;
  std::optional<std::string> exact;
  std::optional<std::string> folded;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    const std::string seen = DosName(entry);
    // Each entry competes only in its own class, and an exact match wins over a folded one at the
    // end. Keeping the smallest makes the result independent of the directory's order: for
    // "readme", "README" is chosen over "Readme".
    std::optional<std::string>& best = seen == name ? exact : folded;
    if ((seen == name || EqualNoCase(seen, name)) && (!best || entry < *best)) {
      best = std::move(entry);
    }
  }
  return exact ? exact : folded;
}

std::string ResolveCase(std::string_view path) { return Resolve("", path); }

void SetDataDirectory(std::string path) { g_paths.data_directory = std::move(path); }

void SetStateDirectory(std::string path) { g_paths.state_directory = std::move(path); }

// Gives an empty string when no directory is set or it cannot be made or written, so callers must
// test for that; ReplacementDirectory then keeps the file's own directory.
std::string StateDirectory() {
  std::string path = g_paths.state_directory;
  if (path.empty()) return path;
  if (path.back() != '/') path += '/';
  // Made with its parents on first use, for the user alone.
  constexpr mode_t kPrivate = 0700;
  // Starting at 1 skips the root's slash, and the slash added above makes the last component
  // count: "/a/b/" makes "/a", then "/a/b".
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // A directory that already exists keeps its mode. EEXIST is also given for a plain file of
    // that name, which the check after the loop turns away.
    if (::mkdir(part.c_str(), kPrivate) != 0 && errno != EEXIST) return {};
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      ::access(path.c_str(), W_OK | X_OK) != 0) {
    return {};
  }
  return DosName(path);
}

std::optional<std::string> InDataDirectory(std::string_view path) {
  if (g_paths.data_directory.empty() || path.empty() || path.front() == '/') {
    return std::nullopt;
  }
  std::string base = g_paths.data_directory;
  if (base.back() != '/') {
    base += '/';
  }
  // A value here does not mean that the file exists: a name without a match comes back as written
  // under the data directory.
  return Resolve(std::move(base), path);
}

std::uint8_t CurrentDrive() { return kOnlyDrive; }

Result SelectDrive(std::uint8_t drive) {
  // The drive count is returned even when the drive is invalid.
  return Result{kDriveCount, drive == kOnlyDrive ? kOk : kInvalidDrive};
}

std::string CurrentDirectoryPath() {
  std::error_code ec;
  std::string path = std::filesystem::current_path(ec).string();
  if (ec || path.empty()) {
    return "/";
  }
  if (path.back() != '/') {
    path += '/';
  }
  // The result ends in a slash and is in the program's encoding; FullPath relies on both when it
  // appends a relative path.
  return DosName(path);
}

Result ChangeDirectory(std::string_view path) {
  if (path.empty()) {
    return Result{0, kPathNotFound};
  }
  const std::string resolved = ResolveCase(path);
  if (::chdir(resolved.c_str()) != 0) {
    // errno is copied at once, before another call can change it.
    const int host_errno = errno;
    return Result{0, host_errno == ENOENT ? kPathNotFound : ErrorOfErrno(host_errno)};
  }
  return Result{};
}

std::optional<std::string> FullPath(std::string_view path) {
  // A host call would take a path only up to an embedded NUL and so act on another name.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string absolute =
      path.front() == '/' ? std::string(path) : CurrentDirectoryPath() + std::string(path);
  std::vector<std::string> kept;
  for (std::string& part : Components(absolute)) {
    if (part == ".") {
      continue;
    }
    // Dots are removed from the text alone, before links or existence are looked at. At the root
    // ".." has nothing to drop: "/../a" gives "/a".
    if (part == "..") {
      if (!kept.empty()) {
        kept.pop_back();
      }
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out = "/";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    out += kept[i];
    // A trailing slash of the argument is kept. From "/work/", "sub/../x/" becomes "/work/x/".
    if (i + 1 < kept.size() || path.back() == '/') {
      out += '/';
    }
  }
  return DosName(ResolveCase(out));
}

}  // namespace pc::dos
