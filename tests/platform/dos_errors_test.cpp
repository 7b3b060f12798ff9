// Host errors as DOS and the run time see them, and the critical-error hook.
#include <unistd.h>

#include <cerrno>

#include "dos_fixture.h"
#include "platform/dos/errors.h"
#include "platform/program.h"

namespace {

namespace dos = pc::dos;
namespace fs = std::filesystem;
using dos::Operation;
using dostest::Bytes;

struct ErrnoCase {
  int host_errno;
  std::uint16_t dos_error;
};

// The mapping is many to one, so a DOS code does not tell which host error was behind it: EACCES,
// EPERM and EISDIR all become kAccessDenied.
TEST(DosErrors, HostErrnoMapsToDosErrorCodes) {
  const ErrnoCase cases[] = {
      {ENOENT, dos::kFileNotFound},
      {ENOTDIR, dos::kPathNotFound},
      {EMFILE, dos::kTooManyOpenFiles},
      {ENFILE, dos::kTooManyOpenFiles},
      {EACCES, dos::kAccessDenied},
      {EPERM, dos::kAccessDenied},
      {EISDIR, dos::kAccessDenied},
      {EBADF, dos::kInvalidHandle},
      {ENOSPC, dos::kDiskFull},
      {EDQUOT, dos::kDiskFull},
      {EROFS, dos::kWriteProtected},
      {ENXIO, dos::kNotReady},
      {EPIPE, dos::kWriteFault},
      {EIO, dos::kGeneralFailure},
      {EXDEV, 17},
      {EOVERFLOW, dos::kGeneralFailure},  // anything unknown
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(dos::ErrorOfErrno(c.host_errno), c.dos_error) << "errno " << c.host_errno;
  }
}

struct IoCase {
  std::uint16_t dos_error;
  Operation operation;
  std::uint16_t io_result;
};

// The result depends on the operation as well as on the error: a full disk is kIoDiskFull for a
// write but kIoReadPastEnd for a read.
TEST(DosErrors, DosErrorsMapToRunTimeIoResults) {
  const IoCase cases[] = {
      {dos::kOk, Operation::Write, 0},
      {dos::kFileNotFound, Operation::Other, 2},
      {dos::kPathNotFound, Operation::Other, 3},
      {dos::kTooManyOpenFiles, Operation::Other, 4},
      {dos::kAccessDenied, Operation::Write, 5},
      {dos::kInvalidHandle, Operation::Read, 6},
      {dos::kInvalidDrive, Operation::Other, 15},
      {dos::kNoMoreFiles, Operation::Other, 18},
      {dos::kDiskFull, Operation::Write, dos::kIoDiskFull},
      {dos::kDiskFull, Operation::Read, dos::kIoReadPastEnd},
      {dos::kWriteProtected, Operation::Write, dos::kIoWriteProtected},
      {dos::kNotReady, Operation::Read, 152},
      {dos::kWriteFault, Operation::Write, dos::kIoDeviceWriteFault},
      {dos::kReadFault, Operation::Read, dos::kIoDeviceReadFault},
      {dos::kGeneralFailure, Operation::Other, dos::kIoHardwareFailure},
  };
  for (const IoCase& c : cases) {
    EXPECT_EQ(dos::IoResultOf(c.dos_error, c.operation), c.io_result) << "error " << c.dos_error;
  }
}

class DosCritical : public dostest::DosTest {
 protected:
  // Passes on the value of Create without looking at its error, so it is meant for names whose
  // creation succeeds; set faults on creation after it.
  std::uint16_t NewFile(const char* name) {
    return static_cast<std::uint16_t>(dos::Create(name).value);
  }
};

// Without a handler the error goes straight back to the caller, with a count of 0 bytes written.
TEST_F(DosCritical, NoMissingOrNullHandlerMeansFail) {
  const std::uint16_t h = NewFile("f.bin");
  // The fault takes the place to fail, the host's errno, the number of calls that fail and a file
  // name; a count of -1 does not run out.
  dos::InjectFault({dos::Fault::On::Write, EROFS, -1, ""});
  const dos::Result r = dos::Write(h, Bytes("abc"));  // would loop if taken as retry
  EXPECT_EQ(r.error, dos::kWriteProtected);
  EXPECT_EQ(r.value, 0u);
}

struct AnswerCase {
  const char* name;
  std::uint8_t answer;
  std::uint16_t error;   // what the caller sees
  std::size_t calls;     // handler calls
  std::string contents;  // of the file afterwards
};

// Ignore and retry both report success to the caller, so only the file's contents tell them apart:
// ignore drops the write, retry carries it out.
TEST_F(DosCritical, HandlerAnswersDecideTheOutcome) {
  const AnswerCase cases[] = {
      {"ignore", dos::kCriticalIgnore, dos::kOk, 1, ""},
      {"retry", dos::kCriticalRetry, dos::kOk, 1, "abc"},  // the fault was for one call
      {"fail", dos::kCriticalFail, dos::kWriteProtected, 1, ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Reset();
    InstallCriticalHandler({c.answer});
    const std::uint16_t h = NewFile("f.bin");
    dos::InjectFault({dos::Fault::On::Write, EROFS, 1, ""});
    EXPECT_EQ(dos::Write(h, Bytes("abc")).error, c.error);
    dos::Close(h);
    // The number is for this case alone, so no call recorded in an earlier case may still be in
    // the list.
    EXPECT_EQ(calls().size(), c.calls);
    EXPECT_EQ(Get("f.bin"), c.contents);
    // The handler gets its facts in registers, as for INT 24h: the flags in AH, the upper half of
    // AX, and the critical error code in the low byte of DI.
    const auto ah = static_cast<std::uint8_t>(calls().back().ax >> 8);
    EXPECT_EQ(ah & dos::kCriticalDevice, 0);  // a disk
    EXPECT_EQ(ah & 0x01, 1);                  // while writing
    EXPECT_EQ(calls().back().di & 0xFF, 0);   // write-protected
  }
}

TEST_F(DosCritical, AbortEndsTheProgramWithCodeOne) {
  InstallCriticalHandler({dos::kCriticalAbort});
  // The fault's name need only be a part of the file's name: SCORES matches SCORES.CFG.
  dos::InjectFault({dos::Fault::On::Open, EIO, 1, "SCORES"});
  Put("SCORES.CFG", "");
  // Abort leaves Open through a ProgramExit exception and not through a result, so FAIL is reached
  // only if Open comes back.
  try {
    dos::Open("SCORES.CFG", dos::Access::Read);
    FAIL() << "the abort answer returned";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(calls().size(), 1u);
  // Critical codes start with write-protected as 0, which is DOS error 19. General failure is DOS
  // error 31, so 31 - 19 = 12.
  EXPECT_EQ(calls()[0].di & 0xFF, 12);  // general failure
}

// The handler answers ignore although it was not offered, and the answer then counts as fail: the
// caller gets the error of the fault.
TEST_F(DosCritical, AnOpenCannotBeIgnored) {
  InstallCriticalHandler({dos::kCriticalIgnore});
  Put("f.txt", "");
  dos::InjectFault({dos::Fault::On::Open, EROFS, 1, ""});
  const dos::Result r = dos::Open("f.txt", dos::Access::ReadWrite);
  EXPECT_EQ(r.error, dos::kWriteProtected);  // no handle to stand for success
  ASSERT_EQ(calls().size(), 1u);
  // The shift binds tighter than the mask, so this tests bit 5 of AH, which is bit 13 of AX.
  EXPECT_EQ(calls()[0].ax >> 8 & 0x20, 0);  // ignore was not offered
}

TEST_F(DosCritical, OnlyDiskAndDeviceErrorsReachTheHandler) {
  InstallCriticalHandler({dos::kCriticalFail});
  Put("other.txt", "");
  dos::InjectFault({dos::Fault::On::Open, EACCES, -1, "locked"});
  EXPECT_EQ(dos::Open("missing.txt", dos::Access::Read).error, dos::kFileNotFound);
  // No file of this name was put in the directory, so the access error comes from the fault and
  // not from a look at the host's files.
  EXPECT_EQ(dos::Open("locked.txt", dos::Access::Read).error, dos::kAccessDenied);
  EXPECT_TRUE(dos::Open("other.txt", dos::Access::Read).ok());  // the fault names another file
  // A full disk is a critical error only while writing.
  dos::InjectFault({dos::Fault::On::Create, ENOSPC, 1, ""});
  EXPECT_EQ(dos::Create("new.txt").error, dos::kDiskFull);
  // One check for all four calls above: the missing file, the locked one, the successful open and
  // the failed creation all passed the handler by.
  EXPECT_TRUE(calls().empty());
}

TEST_F(DosCritical, RetryRepeatsOnlyWhatIsLeftOfAWrite) {
  InstallCriticalHandler({dos::kCriticalRetry});
  const std::uint16_t h = NewFile("f.bin");
  // The first two tries fail, and each goes to the handler, whose retry starts the next. The third
  // try writes all three bytes, so the handler has run twice.
  dos::InjectFault({dos::Fault::On::Write, ENOSPC, 2, ""});
  const dos::Result r = dos::Write(h, Bytes("xyz"));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, 3u);
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].di & 0xFF, 10);  // a full disk is reported as a write fault
  dos::Close(h);
  EXPECT_EQ(Get("f.bin"), "xyz");
}

// Linux's /dev/full can be opened for writing but answers writes with ENOSPC, so here the error
// comes from the host itself and not from an injected fault.
TEST_F(DosCritical, RealFullDiskGivesDiskFull) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  // The link gives the device a plain file name in the test's own directory.
  fs::create_symlink("/dev/full", dir_ / "FULL.DAT");
  const dos::Result opened = dos::Open("FULL.DAT", dos::Access::Write);
  ASSERT_TRUE(opened.ok());
  const dos::Result r = dos::Write(static_cast<std::uint16_t>(opened.value), Bytes("score"));
  EXPECT_EQ(r.error, dos::kDiskFull);
  EXPECT_EQ(r.value, 0u);
  EXPECT_EQ(dos::IoResultOf(r.error, Operation::Write), dos::kIoDiskFull);
}

// A critical error raised while the handler is running must not call the handler again, or a
// handler that uses the disk could call itself without end.
TEST_F(DosCritical, ErrorsInsideTheHandlerFailAtOnce) {
  const std::uint16_t h = NewFile("f.bin");
  std::uint16_t inner = dos::kOk;
  // Inside this test the name hides the fixture's calls(), which the other tests use.
  int calls = 0;
  pc::SetVector(0x24, pc::InstallHandler([&](pc::Regs& regs) {
                  ++calls;
                  inner = dos::Write(h, Bytes("again")).error;
                  regs.set_al(dos::kCriticalFail);
                }));
  // One fault is for this write and one for the write inside the handler. The inner one fails
  // without a second handler call, so the count stays at 1; a nested call would make it 2.
  dos::InjectFault({dos::Fault::On::Write, EIO, 2, ""});
  EXPECT_EQ(dos::Write(h, Bytes("abc")).error, dos::kGeneralFailure);
  EXPECT_EQ(inner, dos::kGeneralFailure);
  EXPECT_EQ(calls, 1);
}

}  // namespace
