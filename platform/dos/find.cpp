// Directory searches (find first / find next) and file attributes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"

namespace pc::dos {
namespace {

// Entries with these attributes are found only when the search asks for them.
constexpr std::uint8_t kAttrOnRequest = kAttrHidden | kAttrSystem | kAttrDirectory;
constexpr int kDosEpochYear = 1980;

// "*" matches any run of characters, "?" one character or, as in DOS, none
// where the name's part ends; a mask ending in ".*" also matches names
// without that extension ("*.*" matches every name).
bool Match(std::string_view mask, std::string_view name) {
  // With the mask used up, only a name that is used up too matches; leftover characters mean no
  // match.
  if (mask.empty()) {
    return name.empty();
  }
  switch (mask.front()) {
    case '*':
      // Tries each split, from "*" taking nothing to it taking the whole name, so the last round
      // lets a trailing "*" match an empty rest.
      for (std::size_t skip = 0; skip <= name.size(); ++skip) {
        if (Match(mask.substr(1), name.substr(skip))) {
          return true;
        }
      }
      return false;
    case '?':
      if (name.empty() || name.front() == '.') {
        if (Match(mask.substr(1), name)) {
          return true;
        }
      }
      return !name.empty() && Match(mask.substr(1), name.substr(1));
    default:
      return !name.empty() && LowerAscii(mask.front()) == LowerAscii(name.front()) &&
             Match(mask.substr(1), name.substr(1));
  }
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  if (Match(mask, name)) {
    return true;
  }
  // The second try is for names without a dot: "READ*.*" fails against "README" above, then is cut
  // to "READ*", which matches. A name that has a dot must match the full mask.
  return mask.size() >= 2 && mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
         Match(mask.substr(0, mask.size() - 2), name);
}

std::uint8_t AttributesOf(const struct stat& st, const std::string& path, std::string_view name) {
  // A leading dot marks a host name as hidden, but "." and ".." must stay visible to searches that
  // do not ask for hidden entries.
  const bool hidden = name.size() > 1 && name.front() == '.' && name != "..";
  std::uint8_t attributes = hidden ? kAttrHidden : 0;
  if (S_ISDIR(st.st_mode)) {
    return static_cast<std::uint8_t>(attributes | kAttrDirectory);
  }
  attributes |= kAttrArchive;
  // Read-only means that this process may not write the file, whatever the mode bits say for
  // others.
  if (::access(path.c_str(), W_OK) != 0) {
    attributes |= kAttrReadOnly;
  }
  return attributes;
}

void PackTime(std::time_t when, FindData& data) {
  std::tm local{};
  // The year field counts from 1980 and cannot hold a negative number, so earlier times, like
  // those that cannot be converted, become zero in both fields.
  if (::localtime_r(&when, &local) == nullptr || local.tm_year + 1900 < kDosEpochYear) {
    data.time = data.date = 0;
    return;
  }
  // Hours, minutes and two-second units share 16 bits: 13:45:30 gives 13 << 11 | 45 << 5 | 15 =
  // 28079. An odd second is rounded down.
  data.time =
      static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  // Years since 1980, month from 1 and day: 5 March 2024 gives 44 << 9 | 3 << 5 | 5 = 22629.
  // tm_mon counts from 0, hence the + 1.
  data.date = static_cast<std::uint16_t>((local.tm_year + 1900 - kDosEpochYear) << 9 |
                                         (local.tm_mon + 1) << 5 | local.tm_mday);
}

// The names of a directory in a stable order: "." and ".." first, as DOS
// lists them in every directory but the root, then the host's names sorted.
// Nothing for a directory that cannot be read.
std::optional<std::vector<std::string>> Listing(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  if (ec) {
    return std::nullopt;
  }
  for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::ranges::sort(names);
  // The directory iterator leaves out "." and "..", so they are added here, after the sort, to
  // keep them in front. If the comparison with the root fails, it counts as not the root.
  std::error_code root_ec;
  if (!std::filesystem::equivalent(directory, "/", root_ec)) {
    names.insert(names.begin(), {".", ".."});
  }
  return names;
}

// `directory` must not be empty, since its last character is read; FindNext checks that before it
// gets here.
std::string Joined(const std::string& directory, std::string_view name) {
  return directory.back() == '/' ? directory + std::string(name)
                                 : directory + "/" + std::string(name);
}

}  // namespace

Result FindFirst(std::string_view mask, std::uint8_t attributes, FindData& data) {
  const std::size_t slash = mask.find_last_of('/');
  const std::string_view directory =
      slash == std::string_view::npos ? std::string_view() : mask.substr(0, slash + 1);
  data = FindData{};
  data.directory = directory.empty() ? std::string(".") : ResolveCase(directory);
  // A mask that ends in a slash leaves an empty pattern, which matches no entry, so the search
  // ends with kNoMoreFiles.
  data.pattern = std::string(slash == std::string_view::npos ? mask : mask.substr(slash + 1));
  data.search_attributes = attributes;
  struct stat st {};
  if (::stat(data.directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Result{0, kPathNotFound};
  }
  std::optional<std::vector<std::string>> names = Listing(data.directory);
  if (!names) {
    return Result{0, kAccessDenied};
  }
  // The names are read once and FindNext walks this fixed list, so files made during the search do
  // not shift the position or turn up twice. Attributes, size and time are still read when each
  // entry is reached.
  data.listing = std::make_shared<const std::vector<std::string>>(std::move(*names));
  return FindNext(data);
}

Result FindNext(FindData& data) {
  if (data.directory.empty() || !data.listing) {
    return Result{0, kNoMoreFiles};
  }
  const std::vector<std::string>& names = *data.listing;
  while (data.position < names.size()) {
    // The position moves on before the filters run, so a skipped entry and a returned one are both
    // passed by the next call.
    const std::string& name = names[data.position++];
    std::string dos_name = DosName(name);
    if (!MaskMatches(data.pattern, dos_name)) {
      continue;
    }
    const std::string path = Joined(data.directory, name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
      continue;  // dangling links, FIFOs, sockets and devices are not listed
    }
    const std::uint8_t found = AttributesOf(st, path, name);
    // Each on-request bit of the entry must be in the search too: a hidden directory is skipped
    // when only directories are asked for, because the hidden bit remains. Read-only and archive
    // do not affect the choice.
    if ((found & kAttrOnRequest & ~data.search_attributes) != 0) {
      continue;
    }
    data.name = std::move(dos_name);
    data.attributes = found;
    constexpr auto kMaxSize = std::numeric_limits<std::uint32_t>::max();
    // The size field has 32 bits; a larger file reports 4294967295 instead of a wrapped, small
    // number.
    data.size = S_ISDIR(st.st_mode)     ? 0
                : st.st_size > kMaxSize ? kMaxSize
                                        : static_cast<std::uint32_t>(st.st_size);
    PackTime(st.st_mtime, data);
    return Result{};
  }
  return Result{0, kNoMoreFiles};
}

Result GetAttributes(std::string_view path) {
  const std::string resolved = ResolveCase(path);
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) {
    return Result{0, PathErrorOf(errno, resolved)};
  }
  std::string name = resolved;
  // Without this, "docs/.cfg/" would leave an empty last name and lose its hidden attribute. The
  // root stays "/" here and becomes an empty name below, which is not hidden.
  while (name.size() > 1 && name.back() == '/') {
    name.pop_back();
  }
  name = name.substr(name.find_last_of('/') + 1);
  return Result{AttributesOf(st, resolved, name), kOk};
}

}  // namespace pc::dos
