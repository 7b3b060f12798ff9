// Host errno to DOS error codes, run-time I/O result codes, and the
// critical-error hook.
#include "platform/dos/errors.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/machine.h"
#include "platform/vectors.h"

namespace pc::dos {
namespace {

// Translates host failures into DOS codes and decides which of them the program's own handler
// hears about. An operation passes its attempt to RunGuarded, which runs it, tests the error with
// IsCriticalError and lets AskHandler call the handler on the vector; the answer ends the loop or
// runs the attempt again. g_critical is the one piece of shared state and stops a handler from
// being entered a second time while it runs. A full disk lies outside the critical number range,
// so several functions treat it separately.
struct ErrnoMapping {
  int host_errno;
  std::uint16_t dos_error;
};

constexpr std::array kErrnoTable{
    ErrnoMapping{ENOENT, kFileNotFound},
    ErrnoMapping{ENOTDIR, kPathNotFound},
    ErrnoMapping{ENAMETOOLONG, kPathNotFound},
    ErrnoMapping{ELOOP, kPathNotFound},
    ErrnoMapping{EMFILE, kTooManyOpenFiles},
    ErrnoMapping{ENFILE, kTooManyOpenFiles},
    ErrnoMapping{EACCES, kAccessDenied},
    ErrnoMapping{EPERM, kAccessDenied},
    ErrnoMapping{EISDIR, kAccessDenied},
    ErrnoMapping{EEXIST, kAccessDenied},
    ErrnoMapping{ENOTEMPTY, kAccessDenied},
    ErrnoMapping{ETXTBSY, kAccessDenied},
    ErrnoMapping{EBADF, kInvalidHandle},
    ErrnoMapping{EINVAL, kInvalidFunction},
    ErrnoMapping{ENOMEM, 8},
    ErrnoMapping{EXDEV, 17},
    ErrnoMapping{EROFS, kWriteProtected},
    ErrnoMapping{ENXIO, kNotReady},
    ErrnoMapping{ENODEV, kNotReady},
    ErrnoMapping{EPIPE, kWriteFault},
    ErrnoMapping{EIO, kGeneralFailure},
    ErrnoMapping{ENOSPC, kDiskFull},
    ErrnoMapping{EDQUOT, kDiskFull},
    ErrnoMapping{EFBIG, kDiskFull},
};

// DOS errors 19-31 are the critical error codes 0-12 offset by 19; the run
// time reports them as 150-162.
constexpr std::uint16_t kFirstCritical = kWriteProtected;
constexpr std::uint16_t kLastCritical = kGeneralFailure;
// The two ranges run in parallel, so IoResultOf converts by offset: DOS error 21 becomes 150 + 21
// - 19 = 152.
constexpr std::uint16_t kIoFirstCritical = kIoWriteProtected;

// AH of a critical error: which answers are allowed, the area, the direction.
constexpr std::uint8_t kCriticalAllowIgnore = 0x20;
constexpr std::uint8_t kCriticalAllowRetry = 0x10;
constexpr std::uint8_t kCriticalAllowFail = 0x08;
constexpr std::uint8_t kCriticalDataArea = 0x06;
constexpr std::uint8_t kCriticalWrite = 0x01;

// A handler that calls DOS and meets another critical error gets "fail".
struct CriticalState {
  bool in_handler = false;
};
CriticalState g_critical;

std::uint8_t AskHandler(Unit unit, Operation operation, std::uint16_t error, Ignore ignore) {
  const FarPtr handler = GetVector(kCriticalErrorVector);
  // With nobody to ask, the error goes back to the caller as a plain failure. The nested case
  // matters because a handler may use the DOS calls itself and would otherwise be entered again
  // without end.
  if (handler.IsNull() || handler == kRomIret || g_critical.in_handler) {
    return kCriticalFail;
  }
  // The base value is 1Eh. A disk write that may be ignored adds 20h and 01h, giving 3Fh; the same
  // on a device gives BFh.
  std::uint8_t ah = kCriticalAllowRetry | kCriticalAllowFail | kCriticalDataArea;
  if (ignore == Ignore::Allowed) {
    ah |= kCriticalAllowIgnore;
  }
  if (operation == Operation::Write) {
    ah |= kCriticalWrite;
  }
  if (unit == Unit::Device) {
    ah |= kCriticalDevice;
  }
  Regs regs;
  regs.ax = Regs::Word(ah, CurrentDrive());
  regs.di = CriticalErrorCode(error);
  g_critical.in_handler = true;
  // Clears the flag on every way out, also when the handler leaves by an exception such as the one
  // Exit throws. If it stayed set, all later critical errors would fail without being asked about.
  struct Leave {
    ~Leave() { g_critical.in_handler = false; }
  } leave;
  CallHandler(handler, regs);
  const std::uint8_t answer = regs.al();
  // An answer out of range, or an ignore that was not offered, becomes fail, so RunGuarded sees
  // just the four known answers.
  if (answer > kCriticalFail || (answer == kCriticalIgnore && ignore == Ignore::NotAllowed)) {
    return kCriticalFail;
  }
  return answer;
}

}  // namespace

std::uint16_t ErrorOfErrno(int host_errno) {
  for (const ErrnoMapping& m : kErrnoTable) {
    if (m.host_errno == host_errno) {
      return m.dos_error;
    }
  }
  // An errno without an entry lands inside the critical range, so it goes to the handler too.
  return kGeneralFailure;
}

std::uint16_t PathErrorOf(int host_errno, std::string_view path) {
  if (host_errno != ENOENT) {
    return ErrorOfErrno(host_errno);
  }
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept so that "/x" yields "/" and not an empty name; "a/b" yields "a/" and a bare
  // name is looked up in ".".
  std::string directory =
      slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash + 1));
  struct stat st {};
  const bool directory_exists = ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return directory_exists ? kFileNotFound : kPathNotFound;
}

bool IsCriticalError(std::uint16_t error, Operation operation) {
  return (error >= kFirstCritical && error <= kLastCritical) ||
         (error == kDiskFull && operation == Operation::Write);
}

std::uint8_t CriticalErrorCode(std::uint16_t error) {
  if (error >= kFirstCritical && error <= kLastCritical) {
    return static_cast<std::uint8_t>(error - kFirstCritical);
  }
  // 29 - 19 = 10, the code of a write fault.
  return static_cast<std::uint8_t>(kWriteFault - kFirstCritical);  // a full disk on write
}

std::uint16_t IoResultOf(std::uint16_t dos_error, Operation operation) {
  if (dos_error >= kFirstCritical && dos_error <= kLastCritical) {
    return static_cast<std::uint16_t>(kIoFirstCritical + dos_error - kFirstCritical);
  }
  if (dos_error == kDiskFull) {
    return operation == Operation::Read ? kIoReadPastEnd : kIoDiskFull;
  }
  return dos_error;
}

Result RunGuarded(Unit unit, Operation operation, const Attempt& attempt, Ignore ignore) {
  // There is no limit on retries: the loop lasts as long as the handler answers retry. An attempt
  // therefore has to be repeatable and keep its progress in variables outside itself.
  for (;;) {
    Result result = attempt();
    if (result.ok() || !IsCriticalError(result.error, operation)) {
      return result;
    }
    switch (AskHandler(unit, operation, result.error, ignore)) {
      case kCriticalRetry:
        continue;
      case kCriticalIgnore:
        // The value stays as the attempt left it, so an ignored write may report success with a
        // short count.
        result.error = kOk;
        return result;
      case kCriticalAbort:
        Exit(1);
      default:
        return result;
    }
  }
}

}  // namespace pc::dos
