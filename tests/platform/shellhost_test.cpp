// The host shell's stand-in on interrupt 60h, backed by a settings file.
#include "platform/bios/shellhost.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "dos_fixture.h"

namespace {

const std::string kSignature("DravLund\0", 9);
const std::string kBlock("\x00\x01\x03\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x0F", 16);

class ShellHost : public dostest::DosTest {
 protected:
  void TearDown() override {
    ::unsetenv("VISTREL_SHELL");
    DosTest::TearDown();
  }
  void Start(const std::string& contents) {
    Put("shell.dat", contents);
    ::setenv("VISTREL_SHELL", Path("shell.dat").c_str(), 1);
    pc::Reset();
    pc::InstallShellStandIn("");
  }
  pc::FarPtr Call(std::uint8_t function) {
    pc::Regs regs;
    regs.set_ah(function);
    pc::Interrupt(pc::kShellVector, regs);
    return {regs.es, regs.bx};
  }
  static std::string At(pc::FarPtr at, std::size_t length) {
    const auto bytes = pc::Memory(at, length);
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(ShellHost, AnswersSignatureAndBlockAndWritesChangesBack) {
  Start(kSignature + kBlock + "tail");
  ASSERT_FALSE(pc::GetVector(pc::kShellVector).IsNull());
  EXPECT_EQ(At(Call(2), 9), kSignature);
  const pc::FarPtr block = Call(0);
  EXPECT_EQ(At(block, 16), kBlock);

  pc::SyncShellBlock();  // unchanged: the file is left alone
  EXPECT_EQ(Get("shell.dat"), kSignature + kBlock + "tail");

  pc::Poke(block.seg, static_cast<std::uint16_t>(block.off + 6), 0x12);
  pc::Poke(block.seg, static_cast<std::uint16_t>(block.off + 4), 0x04);
  pc::SyncShellBlock();
  std::string expected = kSignature + kBlock + "tail";
  expected[9 + 6] = 0x12;
  expected[9 + 4] = 0x04;
  EXPECT_EQ(Get("shell.dat"), expected);
}

TEST_F(ShellHost, NoUsableFileMeansNoShell) {
  const std::string cases[] = {
      kSignature + kBlock.substr(0, 15),      // short
      std::string("DravLunD\0", 9) + kBlock,  // another signature
      std::string("DravLund!", 9) + kBlock,   // no zero byte
  };
  for (const std::string& contents : cases) {
    Start(contents);
    EXPECT_TRUE(pc::GetVector(pc::kShellVector).IsNull());
    pc::SyncShellBlock();
    EXPECT_EQ(Get("shell.dat"), contents);
  }
  // Missing, unset, and what is no regular file: a FIFO with no writer
  // would block a plain open, a terminal would block a read.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const char* named : {"missing.dat", "fifo", "/dev/tty", "/dev/zero", ""}) {
    SCOPED_TRACE(named);
    ::setenv("VISTREL_SHELL", named[0] == '/' || named[0] == '\0' ? named : Path(named).c_str(), 1);
    pc::Reset();
    pc::InstallShellStandIn("");
    EXPECT_TRUE(pc::GetVector(pc::kShellVector).IsNull());
  }
}

// A relative name is taken from where the program was started, whatever the
// current directory is by then.
TEST_F(ShellHost, ARelativeNameIsTakenFromTheStartingDirectory) {
  Put("start/shell.dat", kSignature + kBlock);
  ::setenv("VISTREL_SHELL", "shell.dat", 1);
  pc::Reset();
  pc::InstallShellStandIn(Path("start"));
  ASSERT_FALSE(pc::GetVector(pc::kShellVector).IsNull());
  const pc::FarPtr block = Call(0);
  pc::Poke(block.seg, block.off, 0x07);
  pc::SyncShellBlock();
  EXPECT_EQ(Get("start/shell.dat")[9], 0x07);
}

}  // namespace
