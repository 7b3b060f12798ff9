// The printer device LPT1: file and command destinations, job boundaries,
// failures as device write faults.
#include <stdlib.h>
#include <sys/stat.h>

#include "dos_fixture.h"
#include "platform/dos/errors.h"

namespace {

namespace dos = pc::dos;
namespace fs = std::filesystem;
using dostest::Bytes;

class Printer : public dostest::DosTest {
 protected:
  std::uint16_t OpenLpt1() {
    const dos::Result r = dos::Open("LPT1", dos::Access::Write);
    EXPECT_TRUE(r.ok());
    return static_cast<std::uint16_t>(r.value);
  }
};

TEST_F(Printer, FileDestinationIsAppendedJobAfterJob) {
  Put("out.prn", "earlier\n");
  pc::SetPrinterDestination(Path("out.prn"));
  const std::uint16_t lpt = OpenLpt1();
  EXPECT_EQ(dos::Write(lpt, Bytes("page one\f")).value, 9u);
  pc::EndPrintJob();
  EXPECT_TRUE(dos::Write(lpt, Bytes("page two\f")).ok());
  EXPECT_TRUE(dos::Commit(lpt).ok());
  EXPECT_EQ(Get("out.prn"), "earlier\npage one\fpage two\f");
  // The standard printer handle reaches the same device.
  EXPECT_TRUE(dos::Write(4, Bytes("!")).ok());
  EXPECT_TRUE(dos::Close(lpt).ok());  // closing ends the job
  EXPECT_EQ(Get("out.prn"), "earlier\npage one\fpage two\f!");
}

TEST_F(Printer, CommandGetsTheJobOnItsInputWithoutAShell) {
  // The words are the command's arguments as they stand: no shell expands "$HOME".
  pc::SetPrinterDestination("|tee " + Path("job.txt") + "  $HOME");
  const std::uint16_t lpt = OpenLpt1();
  EXPECT_TRUE(dos::Write(lpt, Bytes("Net worth\r\n")).ok());
  EXPECT_TRUE(dos::Write(lpt, Bytes("\f")).ok());
  EXPECT_TRUE(dos::Commit(lpt).ok());
  EXPECT_EQ(Get("job.txt"), "Net worth\r\n\f");
  EXPECT_EQ(Get("$HOME"), "Net worth\r\n\f");
}

TEST_F(Printer, NothingPrintedMeansNothingSent) {
  for (const std::string& dest : {Path("never.prn"), "|tee " + Path("never.txt")}) {
    pc::SetPrinterDestination(dest);
    const std::uint16_t lpt = OpenLpt1();
    EXPECT_TRUE(dos::Write(lpt, {}).ok());
    EXPECT_TRUE(dos::Commit(lpt).ok());
    pc::EndPrintJob();
    dos::Close(lpt);
  }
  EXPECT_FALSE(fs::exists(dir_ / "never.prn"));
  EXPECT_FALSE(fs::exists(dir_ / "never.txt"));
}

TEST_F(Printer, FailedCommandsAreDeviceWriteFaults) {
  InstallCriticalHandler({dos::kCriticalFail});
  const std::uint16_t lpt = OpenLpt1();

  // A command that cannot start fails the first write.
  pc::SetPrinterDestination("|" + Path("no-such-spooler"));
  const dos::Result unstarted = dos::Write(lpt, Bytes("x"));
  EXPECT_EQ(unstarted.error, dos::kWriteFault);
  EXPECT_EQ(dos::IoResultOf(unstarted.error, dos::Operation::Write), dos::kIoDeviceWriteFault);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].ax >> 8 & dos::kCriticalDevice, dos::kCriticalDevice);
  EXPECT_EQ(calls()[0].di & 0xFF, 10);  // write fault

  // A command that exits non-zero fails a later write or the end of the job.
  pc::SetPrinterDestination("|false");
  dos::Result r = dos::Write(lpt, Bytes("report"));
  if (r.ok()) {
    r = dos::Commit(lpt);
  }
  EXPECT_EQ(r.error, dos::kWriteFault);
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(Printer, IgnoreAndRetryOfAFailedWrite) {
  pc::SetPrinterDestination(Path("retry.prn"));
  const std::uint16_t lpt = OpenLpt1();
  InstallCriticalHandler({dos::kCriticalRetry});
  dos::InjectFault({dos::Fault::On::Write, EIO, 1, "LPT1"});
  EXPECT_TRUE(dos::Write(lpt, Bytes("once")).ok());
  InstallCriticalHandler({dos::kCriticalIgnore});
  dos::InjectFault({dos::Fault::On::Write, EIO, 1, "LPT1"});
  const dos::Result ignored = dos::Write(lpt, Bytes("lost"));
  EXPECT_TRUE(ignored.ok());
  EXPECT_EQ(ignored.value, 0u);
  pc::EndPrintJob();
  EXPECT_EQ(Get("retry.prn"), "once");
}

TEST_F(Printer, DefaultIsTheSpoolerWhenOnThePathElseAFile) {
  const char* saved = ::getenv("PATH");
  const std::string old_path = saved != nullptr ? saved : "";
  fs::create_directory(dir_ / "bin");
  ::setenv("PATH", Path("bin").c_str(), 1);
  EXPECT_EQ(pc::PrinterDestination(), "LPT1.PRN");
  EXPECT_TRUE(dos::Write(4, Bytes("to the file")).ok());
  pc::EndPrintJob();
  EXPECT_EQ(Get("LPT1.PRN"), "to the file");
  EXPECT_EQ(pc::LastPrintJob().file, fs::canonical(dir_).string() + "/LPT1.PRN");

  Put("bin/lp", "#!/bin/sh\n");
  fs::permissions(dir_ / "bin" / "lp", fs::perms::owner_all);
  EXPECT_EQ(pc::PrinterDestination(), "|lp");
  ::setenv("PATH", old_path.c_str(), 1);
}

// A command that never ends is a printer that is not ready: the handler on
// 24h is asked again and again, and when it gives up the command is ended,
// by SIGKILL when it ignores SIGTERM.
TEST_F(Printer, ACommandThatNeverEndsIsStopped) {
  Put("stuck", "#!/bin/sh\necho $$ > " + Path("pid") + "\ntrap '' TERM\nexec sleep 1000\n");
  fs::permissions(dir_ / "stuck", fs::perms::owner_all);
  pc::SetPrinterDestination("|" + Path("stuck"));
  const std::uint16_t lpt = OpenLpt1();
  int asked = 0;
  const fs::path pid_file = dir_ / "pid";
  pc::SetVector(0x24, pc::InstallHandler([&](pc::Regs& regs) {
                  EXPECT_EQ(regs.di & 0xFF, 2);  // not ready
                  const bool started = fs::exists(pid_file) && fs::file_size(pid_file) > 0;
                  regs.set_al(started && ++asked == 3 ? dos::kCriticalFail : dos::kCriticalRetry);
                }));
  ASSERT_TRUE(dos::Write(lpt, Bytes("report")).ok());
  EXPECT_EQ(dos::Commit(lpt).error, dos::kNotReady);
  EXPECT_EQ(asked, 3);
  const pid_t pid = std::stoi(Get("pid"));
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  dos::Close(lpt);
}

// What a failing command says on its standard error is kept for the user.
TEST_F(Printer, WhatTheCommandSaidIsKept) {
  Put("refuse", "#!/bin/sh\ncat > /dev/null\necho 'lp: No default destination' >&2\nexit 1\n");
  fs::permissions(dir_ / "refuse", fs::perms::owner_all);
  pc::SetPrinterDestination("|" + Path("refuse"));
  // Waits for the command, gives up a job that failed.
  pc::SetVector(0x24, pc::InstallHandler([](pc::Regs& regs) {
                  regs.set_al((regs.di & 0xFF) == 2 ? dos::kCriticalRetry : dos::kCriticalFail);
                }));
  const std::uint16_t lpt = OpenLpt1();
  ASSERT_TRUE(dos::Write(lpt, Bytes("report")).ok());
  EXPECT_EQ(dos::Commit(lpt).error, dos::kWriteFault);
  EXPECT_EQ(pc::LastPrintJob().message, "lp: No default destination");
  EXPECT_EQ(pc::LastPrintJob().file, "");
  dos::Close(lpt);
}

}  // namespace
