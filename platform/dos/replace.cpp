// Replacing a file without losing what the user had: the safe way to save
// over a user's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/faults.h"
#include "platform/dos/paths.h"
#include "platform/dos/unique_fd.h"

namespace pc::dos {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// The file a path names, through any links; the path itself when it does not exist.
std::string Resolved(const std::string& path) {
  const std::unique_ptr<char, FreeDeleter> real(::realpath(path.c_str(), nullptr));
  return real ? std::string(real.get()) : path;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WritableDirectory(const std::string& directory) {
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

// A rename puts a new file with its own owner, group and a single name in
// the old one's place: it loses nothing only when the old file has no other
// name and the same owner and group as the new one.
bool RenameKeepsAll(const struct stat& replacement, const struct stat& old) {
  return old.st_nlink == 1 && replacement.st_uid == old.st_uid &&
         replacement.st_gid == old.st_gid && replacement.st_dev == old.st_dev;
}

// The errno of a failed step, or 0.
int ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    bytes.insert(bytes.end(), block, block + n);
    at += n;
  }
}

// Makes the file hold exactly `bytes`, on the disk.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  if (::ftruncate(fd, 0) != 0) return errno;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

// The old file is copied aside beside the new one, then written in place,
// and put back from the copy if writing fails. Owner, group, mode and other
// names stay as they are. A copy that cannot be put back is kept.
Result RewriteInPlace(const std::string& source, const std::string& target, const struct stat& old,
                      std::string_view to) {
  std::vector<std::uint8_t> fresh, previous;
  const UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in.valid()) return Result{0, PathErrorOf(errno, source)};
  if (const int e = ReadAll(in.get(), fresh)) return Result{0, ErrorOfErrno(e)};

  const UniqueFd out(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
  struct stat now {};
  if (!out.valid()) return Result{0, PathErrorOf(errno, target)};
  if (::fstat(out.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != old.st_ino ||
      now.st_dev != old.st_dev) {
    return Result{0, kAccessDenied};  // not the file that was checked
  }
  if (const int e = ReadAll(out.get(), previous)) return Result{0, ErrorOfErrno(e)};

  std::string copy = DirectoryOf(source) + NameOf(target) + "~XXXXXX";
  const UniqueFd aside(::mkostemp(copy.data(), O_CLOEXEC));
  if (!aside.valid()) return Result{0, PathErrorOf(errno, copy)};
  if (const int e = WriteAll(aside.get(), previous)) {
    ::unlink(copy.c_str());
    return Result{0, ErrorOfErrno(e)};
  }

  int e = TakeFault(Fault::On::Write, to);
  if (e != 0) {
    ::ftruncate(out.get(), 0);
  } else {
    e = WriteAll(out.get(), fresh);
  }
  if (e != 0) {
    if (WriteAll(out.get(), previous) == 0) ::unlink(copy.c_str());
    return Result{0, ErrorOfErrno(e)};
  }
  ::unlink(copy.c_str());
  ::unlink(source.c_str());
  return Result{};
}

}  // namespace

std::string ReplacementDirectory(std::string_view path) {
  const std::string directory = DirectoryOf(Resolved(ResolveCase(path)));
  if (WritableDirectory(directory)) return DosName(directory);
  const std::string own = StateDirectory();
  return own.empty() ? DosName(directory) : own;
}

Result Replace(std::string_view from, std::string_view to) {
  const std::string source = ResolveCase(from);
  const std::string target = Resolved(ResolveCase(to));
  return RunGuarded(Unit::Disk, Operation::Other, [&]() -> Result {
    if (const int e = TakeFault(Fault::On::Rename, from)) {
      return Result{0, PathErrorOf(e, source)};
    }
    struct stat old {
    }, replacement{};
    if (::stat(target.c_str(), &old) != 0) {
      return Result{0, PathErrorOf(errno, target)};
    }
    // A device, a pipe or a directory is never renamed over nor written in place.
    if (!S_ISREG(old.st_mode)) {
      return Result{0, kAccessDenied};
    }
    // A rename would replace a read-only file as well; DOS would refuse to write it.
    if (::access(target.c_str(), W_OK) != 0) {
      return Result{0, kAccessDenied};
    }
    if (::lstat(source.c_str(), &replacement) != 0) {
      return Result{0, PathErrorOf(errno, source)};
    }
    const bool beside = DirectoryOf(Resolved(source)) == DirectoryOf(target);
    if (!beside || !RenameKeepsAll(replacement, old)) {
      return RewriteInPlace(source, target, old, to);
    }
    if (::chmod(source.c_str(), old.st_mode & 07777) != 0 ||
        ::rename(source.c_str(), target.c_str()) != 0) {
      return Result{0, PathErrorOf(errno, target)};
    }
    return Result{};
  });
}

}  // namespace pc::dos
