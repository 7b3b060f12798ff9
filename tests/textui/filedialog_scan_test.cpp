/*
 * Checks how a directory is read into the two lists of the file dialog. ScanDirectory fills the
 * shared FileLists with directories and with the files that match a mask, and the tests then
 * compare both lists with a small tree made in SetUp. The lists' capacity is part of the same
 * shared state and limits what a scan keeps. PathExists is tested beside it, as it judges the same
 * directories.
 */
#include "textui/filedialog_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filedialog_fixture.h"

namespace {

using filedialog_test::TempTree;
using textui::FileLists;
using textui::ScanDirectory;
using Names = std::vector<std::string>;

class ScanTest : public filedialog_test::DialogTest {
 protected:
  // Several entries are there to be left out: .git and .hidden.ldg for their leading dot,
  // notes.txt for its extension, and broken.ldg because its link leads nowhere although its name
  // fits the mask.
  void SetUp() override {
    DialogTest::SetUp();
    tree.Dir("beta");
    tree.Dir("Alpha");
    tree.Dir("old.ldg");  // a directory, whatever its name
    tree.Dir(".git");
    tree.File("cherry.ldg");
    tree.File("BUDGET.LDG");
    tree.File("Zeta.ldg");
    tree.File("household2024.ldg");
    tree.File("notes.txt");
    tree.File(".hidden.ldg");
    std::filesystem::create_symlink(tree.Path() + "gone", tree.Path() + "broken.ldg");
  }

  TempTree tree;
};

// Unsorted files come in byte order, capitals first, so Zeta.ldg stands before cherry.ldg. The
// mask matches in either case.
TEST_F(ScanTest, DirectoriesFirstThenMatchingFilesInDirectoryOrder) {
  ScanDirectory(tree.Path(), "*.LDG", false);
  EXPECT_EQ(FileLists().DirList, (Names{"(Parent Dir)", "Alpha", "beta", "old.ldg"}));
  EXPECT_EQ(FileLists().FileList,
            (Names{"BUDGET.LDG", "Zeta.ldg", "cherry.ldg", "household2024.ldg"}));
}

TEST_F(ScanTest, SortedFilesIgnoreCase) {
  ScanDirectory(tree.Path(), "*.ldg", true);
  EXPECT_EQ(FileLists().FileList,
            (Names{"BUDGET.LDG", "cherry.ldg", "household2024.ldg", "Zeta.ldg"}));
}

TEST_F(ScanTest, ListsStopAtTheirCapacity) {
  // "(Parent Dir)" counts towards the capacity, so only one real directory fits.
  FileLists().ListCapacity = 2;
  ScanDirectory(tree.Path(), "*.LDG", true);
  EXPECT_EQ(FileLists().DirList, (Names{"(Parent Dir)", "Alpha"}));
  // The first two found are kept, then put in order.
  EXPECT_EQ(FileLists().FileList, (Names{"BUDGET.LDG", "Zeta.ldg"}));
}

TEST_F(ScanTest, MissingAndUnreadableDirectoriesGiveWhatCouldBeRead) {
  // A name from an earlier scan must not survive a scan that fails.
  FileLists().FileList = {"stale"};
  ScanDirectory(tree.Path() + "nothere/", "*.LDG", false);
  EXPECT_TRUE(FileLists().DirList.empty());
  EXPECT_TRUE(FileLists().FileList.empty());

  // Root may read a directory whatever its permissions, so the rest would fail there. The missing
  // directory has been checked by now.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not hold for root";
  }
  tree.Dir("locked");
  tree.File("locked/inside.ldg");
  // With the execute permission alone the directory can be entered but not listed, and PathExists
  // must say no.
  std::filesystem::permissions(tree.Path() + "locked", std::filesystem::perms::owner_exec);
  ScanDirectory(tree.Path() + "locked/", "*.LDG", false);
  EXPECT_TRUE(FileLists().DirList.empty());
  EXPECT_TRUE(FileLists().FileList.empty());
  EXPECT_FALSE(textui::PathExists(tree.Path() + "locked/*.*"));
}

TEST_F(ScanTest, PathExistsForAnyDirectoryThatCanBeSearched) {
  EXPECT_TRUE(textui::PathExists(tree.Path() + "*.*"));
  EXPECT_TRUE(textui::PathExists(tree.Path() + "beta/*.*"));
  EXPECT_FALSE(textui::PathExists(tree.Path() + "nothere/*.*"));
}

// This test runs without the fixture, so it resets the shared lists itself; a capacity set by
// another test could otherwise still hold.
TEST(ScanRoot, HasNoParentDir) {
  textui::ResetFileLists();
  ScanDirectory("/", "*.*", false);
  ASSERT_FALSE(FileLists().DirList.empty());
  EXPECT_NE(FileLists().DirList.front(), "(Parent Dir)");
}

}  // namespace
