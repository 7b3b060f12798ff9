// Replacing a file in one step: the safe way to save over a user's file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/faults.h"
#include "platform/dos/paths.h"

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

}  // namespace

std::string ReplacementDirectory(std::string_view path) {
  return DosName(DirectoryOf(Resolved(ResolveCase(path))));
}

Result Replace(std::string_view from, std::string_view to) {
  const std::string source = ResolveCase(from);
  const std::string target = Resolved(ResolveCase(to));
  return RunGuarded(Unit::Disk, Operation::Other, [&]() -> Result {
    if (const int e = TakeFault(Fault::On::Rename, from)) {
      return Result{0, PathErrorOf(e, source)};
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
      return Result{0, PathErrorOf(errno, target)};
    }
    // A device, a pipe or a directory is never renamed over.
    if (!S_ISREG(st.st_mode)) {
      return Result{0, kAccessDenied};
    }
    // A rename would replace a read-only file as well; DOS would refuse to write it.
    if (::access(target.c_str(), W_OK) != 0) {
      return Result{0, kAccessDenied};
    }
    if (::chmod(source.c_str(), st.st_mode & 07777) != 0 ||
        ::rename(source.c_str(), target.c_str()) != 0) {
      return Result{0, PathErrorOf(errno, target)};
    }
    return Result{};
  });
}

}  // namespace pc::dos
