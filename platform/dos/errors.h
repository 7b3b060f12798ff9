// Host errors as DOS reports them, and the critical-error path through
// vector 24h that disk and device errors take before they reach the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/dos.h"

namespace pc::dos {

// The answers of a critical-error handler in AL.
inline constexpr std::uint8_t kCriticalIgnore = 0;
inline constexpr std::uint8_t kCriticalRetry = 1;
inline constexpr std::uint8_t kCriticalAbort = 2;
inline constexpr std::uint8_t kCriticalFail = 3;

// AH bit 7 of a critical error: clear for a disk, set for a character device.
inline constexpr std::uint8_t kCriticalDevice = 0x80;

// The DOS error code of a host errno. ENOENT gives "file not found"; use
// PathErrorOf where the answer depends on the directory.
std::uint16_t ErrorOfErrno(int host_errno);

// ENOENT becomes "file not found" when the directory of `path` exists and
// "path not found" otherwise; other errors as ErrorOfErrno.
std::uint16_t PathErrorOf(int host_errno, std::string_view path);

// Errors that DOS raises through vector 24h: the critical ones, and a full
// disk while writing.
bool IsCriticalError(std::uint16_t error, Operation operation);

// The critical error code passed in DI.
std::uint8_t CriticalErrorCode(std::uint16_t error);

enum class Unit : std::uint8_t { Disk, Device };

// One try of a DOS operation: the result so far (bytes moved, handle,
// position) and its error.
using Attempt = std::function<Result()>;

// Whether a handler may answer "ignore": not where nothing was done that
// success could stand for (an open that gave no handle).
enum class Ignore : std::uint8_t { Allowed, NotAllowed };

// Runs `attempt` and, while it ends in a critical error, asks the handler on
// vector 24h: retry tries again, ignore reports success with what was done,
// fail reports the error, abort ends the program with exit code 1. A null
// vector, an error raised while the handler runs, or an ignore that is not
// allowed counts as fail.
Result RunGuarded(Unit unit, Operation operation, const Attempt& attempt,
                  Ignore ignore = Ignore::Allowed);

}  // namespace pc::dos
