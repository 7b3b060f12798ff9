// DOS handles on host files: open, create, read, write, seek, close, names.
#include <array>

#include "dos_fixture.h"
#include "platform/program.h"

namespace {

namespace dos = pc::dos;
namespace fs = std::filesystem;
using dostest::Bytes;

class DosFiles : public dostest::DosTest {
 protected:
  // Reads from the current position with a single call, so at most 256 bytes come back and a
  // longer rest is cut off. A failed read is recorded, but the test goes on.
  std::string ReadAll(std::uint16_t handle) {
    std::array<std::uint8_t, 256> buffer{};
    const dos::Result r = dos::Read(handle, buffer);
    EXPECT_TRUE(r.ok());
    return std::string(buffer.begin(), buffer.begin() + r.value);
  }
};

TEST_F(DosFiles, CreateWriteSeekReadCloseRoundTrip) {
  const dos::Result created = dos::Create("DATA.LDG");
  ASSERT_TRUE(created.ok());
  const auto h = static_cast<std::uint16_t>(created.value);
  EXPECT_EQ(h, 5);  // the first handle after the five standard ones
  EXPECT_EQ(dos::Write(h, Bytes("hello world")).value, 11u);
  EXPECT_EQ(dos::Seek(h, 6, dos::Origin::Start).value, 6u);
  EXPECT_EQ(ReadAll(h), "world");
  // The file has 11 bytes, so 5 back from its end is 6. The move by 0 on the next line changes
  // nothing and only tells the position, which shows that the seek really took place.
  EXPECT_EQ(dos::Seek(h, -5, dos::Origin::End).value, 6u);
  EXPECT_EQ(dos::Seek(h, 0, dos::Origin::Current).value, 6u);

  // Reading past the end is a short count, not an error.
  std::array<std::uint8_t, 8> tail{};
  // Only 2 of the 11 bytes lie after position 9, while the buffer has room for 8.
  dos::Seek(h, 9, dos::Origin::Start);
  const dos::Result r = dos::Read(h, tail);
  EXPECT_EQ(r.error, dos::kOk);
  EXPECT_EQ(r.value, 2u);

  EXPECT_TRUE(dos::Close(h).ok());
  EXPECT_EQ(dos::Close(h).error, dos::kInvalidHandle);
  EXPECT_EQ(dos::Read(h, tail).error, dos::kInvalidHandle);
  EXPECT_EQ(Get("DATA.LDG"), "hello world");
}

TEST_F(DosFiles, OpenErrorsAndAccessModes) {
  Put("present.txt", "abc");
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(dos::Open("missing.txt", dos::Access::Read).error, dos::kFileNotFound);
  // The host gives ENOENT for a missing directory as well as for a missing file, and that errno
  // alone maps to kFileNotFound. The path has to be looked at to tell the two apart.
  EXPECT_EQ(dos::Open("nodir/missing.txt", dos::Access::Read).error, dos::kPathNotFound);
  EXPECT_EQ(dos::Open("sub", dos::Access::Read).error, dos::kAccessDenied);
  EXPECT_EQ(dos::Create("sub").error, dos::kAccessDenied);
  EXPECT_EQ(dos::Create("nodir/new.txt").error, dos::kPathNotFound);

  const auto ro = static_cast<std::uint16_t>(dos::Open("present.txt", dos::Access::Read).value);
  EXPECT_EQ(dos::Write(ro, Bytes("x")).error, dos::kAccessDenied);
  const auto wo = static_cast<std::uint16_t>(dos::Open("present.txt", dos::Access::Write).value);
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(dos::Read(wo, buffer).error, dos::kAccessDenied);
  EXPECT_TRUE(dos::Write(wo, Bytes("X")).ok());  // opening for writing does not truncate
  dos::Close(wo);
  EXPECT_EQ(Get("present.txt"), "Xbc");
}

TEST_F(DosFiles, HandleTableHoldsTwentyAndReusesTheLowestFreeSlot) {
  Put("f", "");
  std::vector<std::uint16_t> open;
  // Opens the file until it is refused. Of the 20 slots the standard handles hold 0 to 4, so 15
  // opens succeed, with handles 5 to 19.
  for (;;) {
    const dos::Result r = dos::Open("f", dos::Access::Read);
    if (!r.ok()) {
      EXPECT_EQ(r.error, dos::kTooManyOpenFiles);
      break;
    }
    open.push_back(static_cast<std::uint16_t>(r.value));
  }
  EXPECT_EQ(open.size(), 15u);
  // A device takes a slot of the same table, so it is refused as well.
  EXPECT_EQ(dos::Open("LPT1", dos::Access::Write).error, dos::kTooManyOpenFiles);
  // The handles were given out in rising order, so open[3] is handle 8, and after this it is the
  // one free slot.
  dos::Close(open[3]);
  EXPECT_EQ(dos::Open("f", dos::Access::Read).value, open[3]);
}

TEST_F(DosFiles, NamesMatchHostFilesWithoutRegardToCase) {
  Put("Sub/budget.ldg", "old contents");
  const dos::Result r = dos::Open("SUB/BUDGET.LDG", dos::Access::Read);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ReadAll(static_cast<std::uint16_t>(r.value)), "old contents");
  EXPECT_TRUE(dos::Exists("sub/Budget.LDG"));

  // Creating under another case replaces the same file, as on DOS.
  const auto h = static_cast<std::uint16_t>(dos::Create("SUB/BUDGET.LDG").value);
  dos::Write(h, Bytes("new"));
  dos::Close(h);
  EXPECT_EQ(Get("Sub/budget.ldg"), "new");
  // A host that tells case apart could hold both spellings side by side. A single entry shows that
  // Create found the old file and made no second one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Sub"), fs::directory_iterator()), 1);
}

TEST_F(DosFiles, RelativeReadsFallBackToTheDataDirectory) {
  Put("data/ZNDLGFX.LIB", "from data");
  Put("data/AUDIOT.ZDL", "from data");
  Put("AUDIOT.ZDL", "from game dir");
  // The program's own directory comes first and the data directory only when the name is missing
  // there. ZNDLGFX.LIB is in the data directory alone; AUDIOT.ZDL is in both, and the program's
  // own copy wins.
  dos::SetDataDirectory(Path("data"));

  const dos::Result lib = dos::Open("ZNDLGFX.LIB", dos::Access::Read);
  ASSERT_TRUE(lib.ok());
  EXPECT_EQ(ReadAll(static_cast<std::uint16_t>(lib.value)), "from data");
  EXPECT_TRUE(dos::Exists("zndlgfx.lib"));
  const dos::Result audio = dos::Open("AUDIOT.ZDL", dos::Access::Read);
  EXPECT_EQ(ReadAll(static_cast<std::uint16_t>(audio.value)), "from game dir");

  // Only reading by a relative name looks there.
  EXPECT_EQ(dos::Open("ZNDLGFX.LIB", dos::Access::ReadWrite).error, dos::kFileNotFound);
  EXPECT_EQ(dos::Open(Path("ZNDLGFX.LIB"), dos::Access::Read).error, dos::kFileNotFound);
}

TEST_F(DosFiles, RenameNeverReplacesAnotherFile) {
  Put("a.txt", "A");
  Put("b.txt", "B");
  // The host's rename() replaces an existing file without asking, so an existing target has to be
  // noticed before that call.
  EXPECT_EQ(dos::Rename("a.txt", "b.txt").error, dos::kAccessDenied);
  EXPECT_EQ(Get("a.txt"), "A");
  EXPECT_EQ(Get("b.txt"), "B");
  EXPECT_EQ(dos::Rename("none.txt", "c.txt").error, dos::kFileNotFound);
  EXPECT_TRUE(dos::Rename("A.TXT", "c.txt").ok());
  EXPECT_EQ(Get("c.txt"), "A");
  // A search without regard to case finds c.txt itself under the new name. That must not count as
  // another file in the way.
  EXPECT_TRUE(dos::Rename("c.txt", "C.TXT").ok());  // a change of case only
  // This check and the next need a host file system that tells case apart; elsewhere c.txt would
  // still seem to exist.
  EXPECT_TRUE(fs::exists(dir_ / "C.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "c.txt"));
}

TEST_F(DosFiles, DeleteRemovesFilesOnly) {
  Put("gone.txt", "x");
  fs::create_directory(dir_ / "keep");
  EXPECT_TRUE(dos::Delete("GONE.TXT").ok());
  EXPECT_FALSE(fs::exists(dir_ / "gone.txt"));
  EXPECT_EQ(dos::Delete("gone.txt").error, dos::kFileNotFound);
  EXPECT_EQ(dos::Delete("keep").error, dos::kAccessDenied);
  // The directory is still there, but Exists answers for files and devices, not for directories.
  EXPECT_FALSE(dos::Exists("keep"));
}

TEST_F(DosFiles, WritingNoBytesTruncatesAtThePosition) {
  const auto h = static_cast<std::uint16_t>(dos::Create("t.bin").value);
  dos::Write(h, Bytes("0123456789"));
  dos::Seek(h, 4, dos::Origin::Start);
  // On DOS a write of no bytes sets the file's end at the current position, while a host write of
  // no bytes leaves the length alone. From position 4 the first four digits remain.
  EXPECT_TRUE(dos::Write(h, {}).ok());
  dos::Close(h);
  EXPECT_EQ(Get("t.bin"), "0123");
}

// Standard output and standard error reach the host apart; a commit of
// either hands the text to the host and fails when the host cannot take it.
TEST_F(DosFiles, StandardErrorAndCommitsOfTheConsole) {
  // Takes and drops text from before, so that the comparison below sees only what this test
  // writes.
  pc::TakeConsole();
  EXPECT_TRUE(dos::Write(2, Bytes("a message")).ok());
  EXPECT_TRUE(dos::Write(1, Bytes("a report")).ok());
  EXPECT_EQ(pc::TakeErrors(), "a message");
  EXPECT_EQ(pc::TakeConsole(), "a report");
  // With no drain set, a commit has nobody to ask and succeeds.
  EXPECT_TRUE(dos::Commit(1).ok());

  bool host_takes = true;
  int drained = 0;
  // The drain's answer decides the commit: true gives success, false a write fault.
  pc::SetConsoleDrain([&] {
    ++drained;
    return host_takes;
  });
  EXPECT_TRUE(dos::Commit(1).ok());
  host_takes = false;
  EXPECT_EQ(dos::Commit(1).error, dos::kWriteFault);
  EXPECT_EQ(dos::Commit(2).error, dos::kWriteFault);
  // Each commit since the drain was set has called it once, for handle 2 as for handle 1, and
  // whether or not it succeeded.
  EXPECT_EQ(drained, 3);
}

TEST_F(DosFiles, SameFileThroughLinksAndOtherPaths) {
  Put("books/a.ldg", "a");
  Put("b.ldg", "b");
  fs::create_symlink(dir_ / "books" / "a.ldg", dir_ / "link.ldg");
  EXPECT_TRUE(dos::SameFile("link.ldg", "books/../books/a.ldg"));
  EXPECT_TRUE(dos::SameFile("BOOKS/A.LDG", Path("books/a.ldg")));
  EXPECT_FALSE(dos::SameFile("b.ldg", "books/a.ldg"));
  // Equal names are not enough: the file must exist to be the same as another, or even as itself.
  EXPECT_FALSE(dos::SameFile("missing.ldg", "missing.ldg"));
}

TEST_F(DosFiles, StandardHandlesAndDeviceInformation) {
  pc::TakeConsole();
  EXPECT_EQ(dos::Write(1, Bytes("to the console")).value, 14u);
  EXPECT_EQ(pc::TakeConsole(), "to the console");
  EXPECT_NE(dos::GetDeviceInfo(1).value & dos::kDevIsDevice, 0u);

  const auto file = static_cast<std::uint16_t>(dos::Create("f.txt").value);
  EXPECT_EQ(dos::GetDeviceInfo(file).value & dos::kDevIsDevice, 0u);
  // Raw mode belongs to devices; a disk file refuses the call.
  EXPECT_EQ(dos::SetDeviceInfo(file, dos::kDevRaw).error, dos::kInvalidFunction);

  for (const char* name : {"LPT1", "lpt1", "Lpt1:", "PRN"}) {
    SCOPED_TRACE(name);
    const dos::Result printer = dos::Open(name, dos::Access::Write);
    ASSERT_TRUE(printer.ok());
    const auto h = static_cast<std::uint16_t>(printer.value);
    const std::uint32_t info = dos::GetDeviceInfo(h).value;
    // The mask keeps two bits and only the device bit may be set, so a printer starts out not raw.
    // This holds on each pass, although the pass before switched its own handle to raw.
    EXPECT_EQ(info & (dos::kDevIsDevice | dos::kDevRaw), dos::kDevIsDevice);
    // The call sets the whole word, so the raw bit is added to the information just read instead
    // of being sent alone.
    EXPECT_TRUE(dos::SetDeviceInfo(h, static_cast<std::uint16_t>(info | dos::kDevRaw)).ok());
    EXPECT_EQ(dos::GetDeviceInfo(h).value, info | dos::kDevRaw);
    dos::Close(h);
  }
  EXPECT_TRUE(dos::Exists("LPT1"));
  // A name with a directory is a file, not the device.
  EXPECT_EQ(dos::Open("./LPT1", dos::Access::Read).error, dos::kFileNotFound);
}

TEST_F(DosFiles, ExitClosesEveryHandleAndUnwindsWithTheCode) {
  const auto h = static_cast<std::uint16_t>(dos::Create("open.txt").value);
  try {
    dos::Exit(3);
    FAIL() << "Exit returned";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
  }
  // The handle was open until Exit ran, so the error shows that Exit closed it before the
  // exception got here.
  EXPECT_EQ(dos::Close(h).error, dos::kInvalidHandle);
}

}  // namespace
