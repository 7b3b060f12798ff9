// DOS services of the stand-in PC, mapped onto the host's POSIX file system.
//
// Paths are native paths ("/" separators, no drive letters) with names in code
// page 437, the host's being UTF-8: a host name shows its characters where
// the code page has them and a stand-in where not, and is still found under
// its own bytes when given back. Every call that can fail reports the DOS
// error code of the host error (0 = success); the run-time I/O result code a
// program's run time would keep is derived from it with IoResultOf(). Disk and device errors (not
// "no such file" and the like) go through the critical-error vector 24h first, whose answer decides
// between retry, ignore and failure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// DOS error codes.
inline constexpr std::uint16_t kOk = 0;
inline constexpr std::uint16_t kInvalidFunction = 1;
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kInvalidAccess = 12;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kWriteProtected = 19;  // critical error 0
inline constexpr std::uint16_t kNotReady = 21;        // critical error 2
inline constexpr std::uint16_t kWriteFault = 29;      // critical error 10
inline constexpr std::uint16_t kReadFault = 30;       // critical error 11
inline constexpr std::uint16_t kGeneralFailure = 31;  // critical error 12
inline constexpr std::uint16_t kDiskFull = 39;        // reported by our host layer only
inline constexpr std::uint16_t kFileExists = 80;

// Run-time I/O result codes (the calculator's error table).
inline constexpr std::uint16_t kIoReadPastEnd = 100;
inline constexpr std::uint16_t kIoDiskFull = 101;
inline constexpr std::uint16_t kIoWriteProtected = 150;
inline constexpr std::uint16_t kIoDeviceWriteFault = 160;
inline constexpr std::uint16_t kIoDeviceReadFault = 161;
inline constexpr std::uint16_t kIoHardwareFailure = 162;

struct Result {
  std::uint32_t value = 0;  // handle, byte count or position
  std::uint16_t error = kOk;
  bool ok() const { return error == kOk; }
};

enum class Access : std::uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class Origin : std::uint8_t { Start = 0, Current = 1, End = 2 };

// Attributes of find first / find next.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

// Device information bits (IOCTL function 00h / 01h).
inline constexpr std::uint16_t kDevIsDevice = 0x0080;
inline constexpr std::uint16_t kDevRaw = 0x0020;

// Handles 0-4 are the standard devices; "LPT1" (any case) opens the printer.
Result Open(std::string_view path, Access access);                  // 3Dh
Result Create(std::string_view path, std::uint8_t attributes = 0);  // 3Ch, truncates
// 5Bh: fails with kFileExists when the name is taken, by a link too; a new
// file is never reached through a link.
Result CreateNew(std::string_view path, std::uint8_t attributes = 0);
Result Read(std::uint16_t handle, std::span<std::uint8_t> into);          // 3Fh
Result Write(std::uint16_t handle, std::span<const std::uint8_t> bytes);  // 40h
Result Seek(std::uint16_t handle, std::int32_t offset, Origin origin);    // 42h
Result Close(std::uint16_t handle);                                       // 3Eh
Result Commit(std::uint16_t handle);                                      // 68h
Result Delete(std::string_view path);                                     // 41h
Result Rename(std::string_view from, std::string_view to);                // 56h
// Puts the file `from` in the place of the existing file `to` and removes
// `from`. When `to` is a link, the file it points to is replaced and the
// link stays. Where a rename loses nothing (one name, the same owner and
// group, `from` beside it) it is one rename, after which `from` has the old
// permission bits: a crash leaves the old file or the new one. Otherwise the
// old file is copied aside, written in place and synced, keeping owner,
// group, mode and hard links, and put back if writing fails. `from` must lie
// in ReplacementDirectory(to). A file that may not be written, and anything
// that is not a plain file (a device, a pipe, a directory), is refused (5).
Result Replace(std::string_view from, std::string_view to);
// Where a replacement for `path` is written: the directory of the file a link
// points to, else the path's own; StateDirectory() when that directory may
// not be written. Ends in "/".
std::string ReplacementDirectory(std::string_view path);
// The program's own directory on the host for files that are no user's
// document (a save's spare copy, a recovery file), made on first use, as a
// DOS name; ends in "/", empty when there is none.
std::string StateDirectory();
Result GetDeviceInfo(std::uint16_t handle);                      // 4400h, value = info
Result SetDeviceInfo(std::uint16_t handle, std::uint16_t info);  // 4401h
Result GetAttributes(std::string_view path);                     // 4300h, value = attributes
bool Exists(std::string_view path);
// Both paths name one existing file, also through links or different paths.
bool SameFile(std::string_view a, std::string_view b);
void DiskReset();  // 0Dh

// Find first / find next (4Eh / 4Fh). Names are the host's, in code page 437.
struct FindData {
  std::string name;
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
  std::uint16_t time = 0, date = 0;  // DOS packed forms
  // Search state of the host layer.
  std::string directory;
  std::string pattern;
  std::uint8_t search_attributes = 0;
  std::uint32_t position = 0;
  // The directory's names, read once by find first for the whole search.
  std::shared_ptr<const std::vector<std::string>> listing;
};
Result FindFirst(std::string_view mask, std::uint8_t attributes, FindData& data);
Result FindNext(FindData& data);

// Drives and directories. On POSIX there are no drive letters: drive 0 is the
// one file system and the current directory is the host's.
std::uint8_t CurrentDrive();                    // 19h
Result SelectDrive(std::uint8_t drive);         // 0Eh, value = number of drives
std::string CurrentDirectoryPath();             // 47h; absolute, ending in "/"
Result ChangeDirectory(std::string_view path);  // 3Bh
// Full-path expansion (60h): absolute, "." and ".." resolved, native form.
std::optional<std::string> FullPath(std::string_view path);

// Date and time (2Ah, 2Ch), from the machine's clock.
struct Time {
  std::uint8_t hour, minute, second, hundredths;
};
Time GetTime();

// The run-time I/O result code for a DOS error code of a given operation.
enum class Operation : std::uint8_t { Other, Read, Write };
std::uint16_t IoResultOf(std::uint16_t dos_error, Operation operation);

// Program exit (4Ch): unwinds to the program runner, which ends the process.
[[noreturn]] void Exit(int code);

// Fault injection for tests: the next matching operations fail as if the
// host had answered `host_errno` (for example ENOSPC for a full disk).
struct Fault {
  enum class On : std::uint8_t { Write, Read, Open, Create, Close, Rename } on = On::Write;
  int host_errno = 0;
  int count = 1;              // how many calls fail; -1 = all
  std::string path_contains;  // empty = any file
  int skip = 0;               // matching calls that succeed before the first failure
};
void InjectFault(const Fault& fault);
void ClearFaults();

// Closes every open handle and forgets the search state; used by pc::Reset.
void ResetFiles();

}  // namespace pc::dos
