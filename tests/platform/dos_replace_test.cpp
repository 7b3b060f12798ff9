// Replacing a file in one step, as a save over a user's file does.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "dos_fixture.h"

namespace {

using dostest::DosTest;
namespace fs = std::filesystem;

TEST_F(DosTest, ReplaceTakesTheOldFilesPlaceAndPermissions) {
  Put("budget.ldg", "old");
  ::chmod(Path("budget.ldg").c_str(), 0600);
  Put("~new.tmp", "new");
  EXPECT_EQ(pc::dos::ReplacementDirectory("BUDGET.LDG"), dir_.string() + "/");
  EXPECT_TRUE(pc::dos::Replace("~new.tmp", "BUDGET.LDG").ok());
  EXPECT_EQ(Get("budget.ldg"), "new");
  EXPECT_FALSE(fs::exists(dir_ / "~new.tmp"));
  EXPECT_EQ(fs::status(dir_ / "budget.ldg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DosTest, ReplaceThroughALinkReplacesTheFileItNames) {
  Put("synced/home.ldg", "old");
  fs::create_symlink(dir_ / "synced" / "home.ldg", dir_ / "home.ldg");
  const std::string where = pc::dos::ReplacementDirectory("home.ldg");
  EXPECT_EQ(where, fs::canonical(dir_ / "synced").string() + "/");
  Put("synced/~new.tmp", "new");
  EXPECT_TRUE(pc::dos::Replace(where + "~new.tmp", "home.ldg").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "home.ldg"));
  EXPECT_EQ(Get("synced/home.ldg"), "new");
}

TEST_F(DosTest, ReplaceRefusesAFileThatMayNotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  Put("locked.ldg", "old");
  ::chmod(Path("locked.ldg").c_str(), 0444);
  Put("~new.tmp", "new");
  EXPECT_EQ(pc::dos::Replace("~new.tmp", "locked.ldg").error, pc::dos::kAccessDenied);
  EXPECT_EQ(Get("locked.ldg"), "old");
}

// Where a rename would lose something of the old file it is written in
// place: the other names of a hard link see the new content, and a file of
// another user stays his.
TEST_F(DosTest, ReplaceWritesInPlaceWhatARenameWouldLose) {
  Put("budget.ldg", "old");
  fs::create_hard_link(dir_ / "budget.ldg", dir_ / "twin.ldg");
  Put("~new.tmp", "new");
  EXPECT_TRUE(pc::dos::Replace("~new.tmp", "budget.ldg").ok());
  EXPECT_EQ(Get("twin.ldg"), "new");
  EXPECT_EQ(fs::hard_link_count(dir_ / "budget.ldg"), 2u);
  EXPECT_FALSE(fs::exists(dir_ / "~new.tmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  if (::geteuid() != 0) return;  // only root can give a file away
  constexpr uid_t kOther = 4321;
  Put("theirs.ldg", "old");
  ASSERT_EQ(::chown(Path("theirs.ldg").c_str(), kOther, kOther), 0);
  ::chmod(Path("theirs.ldg").c_str(), 0640);
  Put("~new.tmp", "new");
  EXPECT_TRUE(pc::dos::Replace("~new.tmp", "theirs.ldg").ok());
  struct stat st {};
  ASSERT_EQ(::stat(Path("theirs.ldg").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kOther);
  EXPECT_EQ(st.st_gid, kOther);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Get("theirs.ldg"), "new");
}

// A failure while writing in place puts the old content back and leaves the
// new file where it was, for another try.
TEST_F(DosTest, ReplaceInPlacePutsTheOldFileBackOnFailure) {
  Put("budget.ldg", "old");
  fs::create_hard_link(dir_ / "budget.ldg", dir_ / "twin.ldg");
  Put("~new.tmp", "new");
  pc::dos::InjectFault({pc::dos::Fault::On::Write, ENOSPC, 1, "budget"});
  EXPECT_EQ(pc::dos::Replace("~new.tmp", "budget.ldg").error, pc::dos::kDiskFull);
  EXPECT_EQ(Get("twin.ldg"), "old");
  EXPECT_EQ(Get("~new.tmp"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(DosTest, CreateNewTakesOnlyAFreeName) {
  Put("taken", "keep");
  fs::create_symlink(dir_ / "taken", dir_ / "link");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  for (const char* name : {"taken", "link", "dangling"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pc::dos::CreateNew(name).error, pc::dos::kFileExists);
  }
  EXPECT_EQ(Get("taken"), "keep");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  const pc::dos::Result made = pc::dos::CreateNew("fresh");
  ASSERT_TRUE(made.ok());
  EXPECT_TRUE(pc::dos::Close(static_cast<std::uint16_t>(made.value)).ok());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh"));
}

// Renaming over a device or a pipe would take it away from everyone.
TEST_F(DosTest, ReplaceRefusesWhatIsNotAPlainFile) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir_ / "null");
  fs::create_directory(dir_ / "dir");
  for (const char* target : {"pipe", "null", "dir"}) {
    Put("~new.tmp", "new");
    EXPECT_EQ(pc::dos::Replace("~new.tmp", target).error, pc::dos::kAccessDenied) << target;
  }
  EXPECT_EQ(fs::status(dir_ / "pipe").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

}  // namespace
