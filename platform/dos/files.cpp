// The DOS handle table: standard devices, the printer and host files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>

#include "platform/devices/printer_port.h"
#include "platform/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/faults.h"
#include "platform/dos/paths.h"
#include "platform/dos/unique_fd.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace pc::dos {
namespace {

// A DOS process has twenty handles, the five standard ones included.
constexpr std::size_t kHandleCount = 20;
// These are slot numbers in the handle table, and Write tells standard error from standard output
// by them.
constexpr std::uint16_t kStdIn = 0, kStdOut = 1, kStdErr = 2, kStdAux = 3, kStdPrn = 4;

constexpr std::string_view kPrinterName = "LPT1";
constexpr std::string_view kPrinterAlias = "PRN";

// Device information words: console input and output, other character
// devices; a file has its drive in the low bits and bit 6 set until written.
constexpr std::uint16_t kDevConsoleIn = 0x0001;
constexpr std::uint16_t kDevConsoleOut = 0x0002;
constexpr std::uint16_t kFileNotWritten = 0x0040;

// The host's umask still takes bits away from both modes.
constexpr mode_t kCreateMode = 0666;
constexpr mode_t kCreateReadOnlyMode = 0444;

enum class Kind : std::uint8_t { Closed, Console, Aux, Printer, File };

// One slot of the table. The kind decides which fields count: Closed marks the slot free, and fd
// is used for File alone. For a file the device information is worked out afresh from written, not
// taken from info.
struct Handle {
  Kind kind = Kind::Closed;
  Access access = Access::ReadWrite;
  UniqueFd fd;
  std::string path;  // as the program named it
  std::uint16_t info = 0;
  bool written = false;
};

struct FileState {
  std::array<Handle, kHandleCount> handles;
};
FileState g_files;

// Returns null for a number out of range and for a closed slot, which callers report as an invalid
// handle. The table is a fixed array, so the pointer stays good, but closing the handle resets
// what it points to.
Handle* Find(std::uint16_t handle) {
  if (handle >= kHandleCount || g_files.handles[handle].kind == Kind::Closed) {
    return nullptr;
  }
  return &g_files.handles[handle];
}

// Picks the lowest free number, as DOS does: with the five standard handles open, the first file
// gets 5. Nothing is reserved until Install fills the slot, so a failed open has nothing to give
// back.
std::optional<std::uint16_t> FreeSlot() {
  for (std::uint16_t i = 0; i < kHandleCount; ++i) {
    if (g_files.handles[i].kind == Kind::Closed) {
      return i;
    }
  }
  return std::nullopt;
}

void Install(std::uint16_t slot, Kind kind, Access access, std::string path, std::uint16_t info,
             UniqueFd fd = {}) {
  Handle& h = g_files.handles[slot];
  h.kind = kind;
  h.access = access;
  h.fd = std::move(fd);
  h.path = std::move(path);
  h.info = info;
  h.written = false;
}

// Overwrites slots 0-4 whatever they hold, so CloseAll has to come first.
void OpenStandardHandles() {
  Install(kStdIn, Kind::Console, Access::Read, "CON", kDevIsDevice | kDevConsoleIn);
  Install(kStdOut, Kind::Console, Access::Write, "CON", kDevIsDevice | kDevConsoleOut);
  Install(kStdErr, Kind::Console, Access::Write, "CON", kDevIsDevice | kDevConsoleOut);
  Install(kStdAux, Kind::Aux, Access::ReadWrite, "AUX", kDevIsDevice);
  Install(kStdPrn, Kind::Printer, Access::Write, std::string(kPrinterName), kDevIsDevice);
}

// Drops all handles without RunGuarded: no critical-error handler is asked and no failure is
// reported. Exit and ResetFiles rely on this to get through. The print job is ended whether or not
// a printer handle was open.
void CloseAll() {
  for (Handle& h : g_files.handles) {
    h = Handle{};
  }
  EndPrintJob();
}

// "LPT1", "lpt1:", "PRN": a device name names the device wherever it stands
// in DOS; here only without a directory.
bool IsPrinterName(std::string_view path) {
  if (!path.empty() && path.back() == ':') {
    path.remove_suffix(1);
  }
  return EqualNoCase(path, kPrinterName) || EqualNoCase(path, kPrinterAlias);
}

Result OpenPrinter(Access access) {
  const std::optional<std::uint16_t> slot = FreeSlot();
  if (!slot) {
    return Result{0, kTooManyOpenFiles};
  }
  Install(*slot, Kind::Printer, access, std::string(kPrinterName), kDevIsDevice);
  return Result{*slot, kOk};
}

int OpenFlags(Access access) {
  switch (access) {
    case Access::Read:
      return O_RDONLY;
    case Access::Write:
      return O_WRONLY;
    case Access::ReadWrite:
      break;
  }
  return O_RDWR;
}

// The host lets a directory be opened for reading, so Open has to check the descriptor it got.
bool IsDirectory(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens without blocking on a FIFO or device, then makes the descriptor a
// plain blocking one.
UniqueFd OpenHost(const std::string& path, int flags, mode_t mode = 0) {
  // Without O_NONBLOCK, opening a FIFO that has no partner would hang the program. For writing,
  // the host then answers ENXIO, which the error table turns into "not ready". O_NOCTTY keeps a
  // terminal opened by path from becoming the controlling one.
  UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode));
  if (fd.valid()) {
    const int status = ::fcntl(fd.get(), F_GETFL);
    ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

// A finished print job that did not reach its destination fails as a
// device write fault; retrying cannot bring back a job that is gone. A
// destination still at work is a printer that is not ready: the critical
// error handler may wait for it (retry) or give the job up.
Result EndPrinterJob() {
  // Lives outside the attempt so that it survives a retry: once the job has failed, FinishPrintJob
  // is not called again and further tries give the same write fault. A busy job leaves it false,
  // so a retry does ask again.
  bool failed = false;
  const Result result = RunGuarded(Unit::Device, Operation::Write, [&failed]() -> Result {
    const JobEnd end = failed ? JobEnd::Failed : FinishPrintJob();
    failed = end == JobEnd::Failed;
    return Result{0, end == JobEnd::Busy ? kNotReady : failed ? kWriteFault : kOk};
  });
  // Still "not ready" here means that the handler gave up waiting. An ignore has cleared the error
  // and leaves the job alone.
  if (result.error == kNotReady) AbandonPrintJob();
  return result;
}

Result WritePrinter(const Handle& h, std::span<const std::uint8_t> bytes) {
  // Carries over from one try to the next. If 60 of 100 bytes were taken before the printer was
  // busy, a retry offers the remaining 40 and nothing is printed twice.
  std::size_t done = 0;
  const Result result = RunGuarded(Unit::Device, Operation::Write, [&]() -> Result {
    // Whatever errno was injected, a printer reports a write fault.
    if (TakeFault(Fault::On::Write, h.path) != 0) {
      return Result{static_cast<std::uint32_t>(done), kWriteFault};
    }
    const PrintOutcome outcome = PrintBytes(bytes.subspan(done));
    done += outcome.written;
    const std::uint16_t error = outcome.busy ? kNotReady : outcome.ok ? kOk : kWriteFault;
    return Result{static_cast<std::uint32_t>(done), error};
  });
  if (result.error == kNotReady) AbandonPrintJob();
  return result;
}

// DOS truncates a file at its position when asked to write no bytes.
Result TruncateFile(Handle& h) {
  return RunGuarded(Unit::Disk, Operation::Write, [&h]() -> Result {
    if (const int e = TakeFault(Fault::On::Write, h.path)) {
      return Result{0, ErrorOfErrno(e)};
    }
    // The position becomes the new length in both directions: at 100 a file of 300 bytes is cut to
    // 100, at 500 it grows to 500.
    const off_t at = ::lseek(h.fd.get(), 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(h.fd.get(), at) != 0) {
      return Result{0, ErrorOfErrno(errno)};
    }
    h.written = true;
    return Result{};
  });
}

Result WriteFile(Handle& h, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return TruncateFile(h);
  }
  // Kept across retries, as the host's file position has already moved past these bytes. If the
  // disk fills after 4096 of 10000 bytes, a retry goes on with byte 4096, while fail returns the
  // error together with the count 4096.
  std::size_t done = 0;
  return RunGuarded(Unit::Disk, Operation::Write, [&]() -> Result {
    if (const int e = TakeFault(Fault::On::Write, h.path)) {
      return Result{static_cast<std::uint32_t>(done), ErrorOfErrno(e)};
    }
    // The host may take fewer bytes than asked, so the loop goes on until all are written or an
    // error comes. A signal that interrupts the call is no error and the same piece is tried
    // again.
    while (done < bytes.size()) {
      const ssize_t n = ::write(h.fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return Result{static_cast<std::uint32_t>(done), ErrorOfErrno(errno)};
      }
      done += static_cast<std::size_t>(n);
      // Set as soon as one piece has been written, so a write that fails later still marks the
      // file as changed for GetDeviceInfo.
      h.written = true;
    }
    return Result{static_cast<std::uint32_t>(done), kOk};
  });
}

// Fills the buffer as far as the file reaches. The end of the file is no error: with 30 bytes
// left, a read of 100 returns 30, and the next one returns 0, both with kOk. Progress is kept
// across retries as in WriteFile.
Result ReadFile(Handle& h, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  return RunGuarded(Unit::Disk, Operation::Read, [&]() -> Result {
    if (const int e = TakeFault(Fault::On::Read, h.path)) {
      return Result{static_cast<std::uint32_t>(done), ErrorOfErrno(e)};
    }
    while (done < into.size()) {
      const ssize_t n = ::read(h.fd.get(), into.data() + done, into.size() - done);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        return Result{static_cast<std::uint32_t>(done), ErrorOfErrno(errno)};
      }
      if (n == 0) {
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return Result{static_cast<std::uint32_t>(done), kOk};
  });
}

// Keeps the trailing slash and gives an empty string for a bare name, so ParentOf(p) + NameOf(p)
// is p again.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsFileOrDevice(const std::string& path) {
  struct stat st {};
  // stat follows links: a link to a file counts, a dangling one does not.
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

Result Open(std::string_view path, Access access) {
  // Device names come first, so a host file named LPT1 in the current directory is not reached by
  // its bare name.
  if (IsPrinterName(path)) {
    return OpenPrinter(access);
  }
  const std::optional<std::uint16_t> slot = FreeSlot();
  if (!slot) {
    return Result{0, kTooManyOpenFiles};
  }
  const std::string resolved = ResolveCase(path);
  return RunGuarded(
      Unit::Disk, Operation::Other,
      [&]() -> Result {
        // Faults are matched against the name the program gave, not the resolved one. The handle
        // keeps that same name, so later faults on reads, writes and closing match it too.
        if (const int e = TakeFault(Fault::On::Open, path)) {
          return Result{0, PathErrorOf(e, resolved)};
        }
        UniqueFd fd = OpenHost(resolved, OpenFlags(access));
        // Saved at once, because the calls that follow may change errno. It has a meaning just
        // when the open failed.
        int host_errno = errno;
        // The data directory serves reading alone; an open for writing must not end up changing a
        // file there.
        if (!fd.valid() && host_errno == ENOENT && access == Access::Read) {
          if (const std::optional<std::string> data = InDataDirectory(path)) {
            fd = OpenHost(*data, O_RDONLY);
            // If the name is missing there as well, the first error stands and the caller hears
            // about its own path. Another failure, such as a refused permission, shows that the
            // file was found and is reported instead.
            host_errno = fd.valid() || errno == ENOENT ? host_errno : errno;
          }
        }
        if (!fd.valid()) {
          return Result{0, PathErrorOf(host_errno, resolved)};
        }
        if (IsDirectory(fd.get())) {
          return Result{0, kAccessDenied};
        }
        // The slot is filled as the last step, after all checks, so it stays free if an attempt
        // fails or is repeated.
        Install(*slot, Kind::File, access, std::string(path), kFileNotWritten, std::move(fd));
        return Result{*slot, kOk};
      },
      Ignore::NotAllowed);
}

namespace {

// A new host file in a free slot: `flags` say whether a taken name is
// truncated or refused.
Result CreateHostFile(std::string_view path, std::uint8_t attributes, int flags) {
  // Looked for before the host is touched: with a full table, Create must not truncate an existing
  // file it can give no handle for.
  const std::optional<std::uint16_t> slot = FreeSlot();
  if (!slot) {
    return Result{0, kTooManyOpenFiles};
  }
  const std::string resolved = ResolveCase(path);
  // The read-only mode affects later opens. The descriptor made here can still write, so a program
  // can fill the read-only file it has just created.
  const mode_t mode = (attributes & kAttrReadOnly) != 0 ? kCreateReadOnlyMode : kCreateMode;
  return RunGuarded(
      Unit::Disk, Operation::Other,
      [&]() -> Result {
        if (const int e = TakeFault(Fault::On::Create, path)) {
          return Result{0, PathErrorOf(e, resolved)};
        }
        UniqueFd fd = OpenHost(resolved, O_RDWR | O_CREAT | flags, mode);
        if (!fd.valid()) {
          // O_EXCL fails on any name that is taken, a dangling link included.
          return Result{0, errno == EEXIST && (flags & O_EXCL) != 0 ? kFileExists
                                                                    : PathErrorOf(errno, resolved)};
        }
        Install(*slot, Kind::File, Access::ReadWrite, std::string(path), kFileNotWritten,
                std::move(fd));
        return Result{*slot, kOk};
      },
      Ignore::NotAllowed);
}

}  // namespace

Result Create(std::string_view path, std::uint8_t attributes) {
  if (IsPrinterName(path)) {
    return OpenPrinter(Access::ReadWrite);
  }
  return CreateHostFile(path, attributes, O_TRUNC);
}

Result CreateNew(std::string_view path, std::uint8_t attributes) {
  if (IsPrinterName(path)) {
    // A device name always exists, so it can never be new.
    return Result{0, kFileExists};
  }
  return CreateHostFile(path, attributes, O_EXCL | O_NOFOLLOW);
}

Result Read(std::uint16_t handle, std::span<std::uint8_t> into) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  // The access given at open is checked here, before the kind, so reading from standard output is
  // refused and not treated as empty input.
  if (h->access == Access::Write) {
    return Result{0, kAccessDenied};
  }
  // The character devices have no input here: a read ends at once.
  return h->kind == Kind::File ? ReadFile(*h, into) : Result{};
}

Result Write(std::uint16_t handle, std::span<const std::uint8_t> bytes) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  if (h->access == Access::Read) {
    return Result{0, kAccessDenied};
  }
  // The byte count reported for devices that take everything at once.
  const auto all = static_cast<std::uint32_t>(bytes.size());
  switch (h->kind) {
    case Kind::Console: {
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      // Both are consoles, so the handle number tells them apart.
      if (handle == kStdErr) {
        ErrorWrite(text);
      } else {
        ConsoleWrite(text);
      }
      return Result{all, kOk};
    }
    case Kind::Printer:
      return WritePrinter(*h, bytes);
    case Kind::File:
      return WriteFile(*h, bytes);
    // Output to the auxiliary device is dropped and reported as written in full. Closed cannot
    // occur, as Find has already refused it.
    case Kind::Aux:
    case Kind::Closed:
      break;
  }
  return Result{all, kOk};
}

Result Seek(std::uint16_t handle, std::int32_t offset, Origin origin) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  // Devices have no position: seeking them succeeds and reports 0.
  if (h->kind != Kind::File) {
    return Result{};
  }
  const int whence = origin == Origin::Start     ? SEEK_SET
                     : origin == Origin::Current ? SEEK_CUR
                                                 : SEEK_END;
  // A seek skips RunGuarded, so its errors go straight to the caller. A target before the start of
  // the file gives EINVAL, reported as an invalid function.
  const off_t at = ::lseek(h->fd.get(), offset, whence);
  if (at < 0) {
    return Result{0, ErrorOfErrno(errno)};
  }
  // Positions past 4294967295 do not fit the result and are reported as that value, though the
  // host file does stand at the true one.
  constexpr off_t kMax = std::numeric_limits<std::uint32_t>::max();
  return Result{static_cast<std::uint32_t>(at > kMax ? kMax : at), kOk};
}

// Ends what the kind needs ended and then frees the slot even when that failed, so the handle is
// gone in either case and the error is the last word on it. Just an abort answer leaves earlier,
// through Exit, which closes all handles itself.
Result Close(std::uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  Result result;
  if (h->kind == Kind::File) {
    // As Operation::Other, a full disk reported at closing is not critical and is returned without
    // asking the handler.
    result = RunGuarded(Unit::Disk, Operation::Other, [h]() -> Result {
      if (const int e = TakeFault(Fault::On::Close, h->path)) {
        return Result{0, ErrorOfErrno(e)};
      }
      return Result{0, h->fd.Reset() == 0 ? kOk : ErrorOfErrno(errno)};
    });
  } else if (h->kind == Kind::Printer) {
    result = EndPrinterJob();
  }
  *h = Handle{};
  return result;
}

Result Commit(std::uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  // Committing ends the print job but keeps the handle open, so the program can go on writing to
  // it.
  if (h->kind == Kind::Printer) {
    return EndPrinterJob();
  }
  // Standard output's text reaches the host now, or the commit fails.
  if (h->kind == Kind::Console) {
    return DrainConsole() ? Result{} : Result{0, kWriteFault};
  }
  if (h->kind != Kind::File) {
    return Result{};
  }
  // As a write, a full disk found by the sync does go to the critical-error handler, unlike in
  // Close.
  return RunGuarded(Unit::Disk, Operation::Write, [h]() -> Result {
    if (::fsync(h->fd.get()) == 0 || errno == EINVAL || errno == EROFS) {
      return Result{};  // special files have nothing to commit
    }
    return Result{0, ErrorOfErrno(errno)};
  });
}

Result Delete(std::string_view path) {
  if (IsPrinterName(path)) {
    return Result{0, kAccessDenied};
  }
  const std::string resolved = ResolveCase(path);
  return RunGuarded(Unit::Disk, Operation::Other, [&resolved]() -> Result {
    struct stat st {};
    // lstat looks at the link itself, so a link to a directory can be deleted while a real
    // directory is refused.
    if (::lstat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      return Result{0, kAccessDenied};
    }
    return Result{0, ::unlink(resolved.c_str()) == 0 ? kOk : PathErrorOf(errno, resolved)};
  });
}

// Refuses a target that is already taken, unlike the host's rename, which would replace it
// silently. The host answers are checked in that order: the source must exist, the target must be
// free or be the source itself.
Result Rename(std::string_view from, std::string_view to) {
  const std::string source = ResolveCase(from);
  std::string target = ResolveCase(to);
  return RunGuarded(Unit::Disk, Operation::Other, [&]() -> Result {
    if (const int e = TakeFault(Fault::On::Rename, from)) {
      return Result{0, PathErrorOf(e, source)};
    }
    struct stat from_st {
    }, to_st{};
    if (::lstat(source.c_str(), &from_st) != 0) {
      return Result{0, PathErrorOf(errno, source)};
    }
    if (::lstat(target.c_str(), &to_st) == 0) {
      // Device and inode together identify a file whatever its spelling.
      if (from_st.st_dev != to_st.st_dev || from_st.st_ino != to_st.st_ino) {
        return Result{0, kAccessDenied};  // DOS never renames over another file
      }
      // When the target resolves to the source, the wanted spelling is put back: renaming
      // readme.txt to README.TXT on a host that tells case apart would otherwise rename the file
      // to its present name and change nothing.
      target = ParentOf(target) + NameOf(to);  // the same file under another case
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
      return Result{0, PathErrorOf(errno, target)};
    }
    return Result{};
  });
}

Result GetDeviceInfo(std::uint16_t handle) {
  const Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  if (h->kind == Kind::File) {
    // A host device opened by its path is a character device to DOS too.
    struct stat st {};
    if (::fstat(h->fd.get(), &st) == 0 && S_ISCHR(st.st_mode)) {
      return Result{kDevIsDevice, kOk};
    }
    // With drive 0 this is 40h for a file not yet written through this handle and 0 afterwards.
    return Result{static_cast<std::uint32_t>(CurrentDrive() | (h->written ? 0 : kFileNotWritten)),
                  kOk};
  }
  return Result{h->info, kOk};
}

// Works on devices alone. For standard input, 81h with a request of 20h becomes A1h; other bits in
// the request are dropped without an error, and the word now in force is returned.
Result SetDeviceInfo(std::uint16_t handle, std::uint16_t info) {
  Handle* h = Find(handle);
  if (h == nullptr) {
    return Result{0, kInvalidHandle};
  }
  if (h->kind == Kind::File) {
    return Result{0, kInvalidFunction};
  }
  // Of a device's information only the raw mode can be changed.
  h->info = static_cast<std::uint16_t>((h->info & ~kDevRaw) | (info & kDevRaw));
  return Result{h->info, kOk};
}

// Searches where an open for reading would, the data directory included. A name found there may
// still fail to open for writing.
bool Exists(std::string_view path) {
  if (IsPrinterName(path)) {
    return true;
  }
  if (IsFileOrDevice(ResolveCase(path))) {
    return true;
  }
  const std::optional<std::string> data = InDataDirectory(path);
  return data && IsFileOrDevice(*data);
}

// Writes go straight to the host: there are no buffers to flush.
void DiskReset() {}

// Handles are closed and the print job ended before the exception starts to unwind. Code between
// here and the program runner must let ProgramExit pass.
[[noreturn]] void Exit(int code) {
  CloseAll();
  throw ProgramExit{code};
}

// The table starts out with all slots closed, so the standard handles exist once this has run.
// Closing has to come before opening them again, or their fresh slots would be wiped.
void ResetFiles() {
  CloseAll();
  ClearFaults();
  OpenStandardHandles();
}

}  // namespace pc::dos
