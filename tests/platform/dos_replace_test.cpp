// Replacing a file in one step, as a save over a user's file does.
#include <sys/stat.h>
#include <unistd.h>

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
