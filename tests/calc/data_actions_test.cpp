/*
 * Checks saving and loading of the 252-byte data file together with the boxes, keys and status
 * line around it. A test that expects a box first queues keys and screen checks in a
 * ScriptedInput, then calls the save or load, which works through the queue while it waits.
 * Afterwards the return value, the file's bytes, the directory listing and the status line have to
 * agree. The category groups are the shared state: a save writes them out, a load overwrites them,
 * and the expected bytes are taken from them as they stand after the call.
 */
#include "calc/data_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "calc/datafile.h"
#include "calc/real48.h"
#include "platform/dos.h"
#include "platform/dos/data.h"
#include "textui/msgbox.h"

namespace {

using calctest::Keys;
using calctest::kPressHalts;
using calctest::OnScreen;
using ui_test::ScriptedInput;
using NameList = std::vector<std::string>;

// The stored bytes as they are, so that files are compared by representation and not by numeric
// value.
std::string Bytes(calc::Real48 value) { return {value.bytes.begin(), value.bytes.end()}; }

// The file the groups make: each group's total, then its categories.
std::string RecordsInMemory() {
  // Element 0 of a group's entries is its total, so a plain walk gives the file's order. The
  // values are read at the time of the call, so the groups must not change between a save and the
  // comparison.
  std::string bytes;
  for (const calc::CategoryGroup& group : calc::Categories().groups) {
    for (const calc::CategoryRecord& entry : group.entries) bytes += Bytes(entry.value);
  }
  return bytes;
}

class DataActionsTest : public calctest::FileAppTest {
 protected:
  // Gives each category a value of its own, 100 * group + index, so that a record written in the
  // wrong place shows up. Index 0 is left out because SetCategoryValue keeps the total itself:
  // group 1 gets 101 to 107 and a total of 728. Filling twice changes nothing, since a total moves
  // only by the difference.
  static void FillGroups() {
    for (int g = 0; g < calc::kGroupCount; ++g) {
      const auto group = static_cast<calc::GroupIndex>(g);
      for (int i = 1; i <= calc::Group(group).last; ++i) {
        calc::SetCategoryValue(group, i, calc::Real48FromInt(100 * g + i));
      }
    }
  }
  // Watches the screen at the next halt for a box's text.
  static void Sees(ScriptedInput& input, std::string_view text, bool& seen) {
    // Both the text and the flag must outlive the halt, as the lambda holds a view and a
    // reference. The flag stays false if the step is never reached, so a box that fails to appear
    // is noticed too.
    input.Then([text, &seen] { seen = OnScreen(text); });
  }
  // Takes 50 characters from column 23, enough for the longest message looked for here.
  static std::string StatusLine() { return ui_test::Chars(20, 23, 50); }
};

TEST_F(DataActionsTest, RecordsInGroupOrderTotalsFirst) {
  EXPECT_TRUE(calc::WriteDataFile(calc::App().CurrentDir, "ZERO.LDG"));
  EXPECT_EQ(Get("ZERO.LDG"), std::string(252, '\0'));

  FillGroups();
  EXPECT_TRUE(calc::WriteDataFile(calc::App().CurrentDir, "ALL.LDG"));
  const std::string file = Get("ALL.LDG");
  ASSERT_EQ(file.size(), 252u);
  EXPECT_EQ(file, RecordsInMemory());
  // Offsets are record number times 6. Cash holds records 0 to 6 and its total is 1+2+...+6 = 21;
  // the fixed total is record 7, at 42; the last record is 41, at 246, with 100 * 6 + 3 = 603.
  EXPECT_EQ(file.substr(0, 6), Bytes(calc::Real48FromInt(21)));     // cash total
  EXPECT_EQ(file.substr(6, 6), Bytes(calc::Real48FromInt(1)));      // "Checking"
  EXPECT_EQ(file.substr(42, 6), Bytes(calc::Real48FromInt(728)));   // fixed total
  EXPECT_EQ(file.substr(246, 6), Bytes(calc::Real48FromInt(603)));  // "Other Debt"
  EXPECT_NE(StatusLine().find("ALL.LDG saved. Choose a menu option"), std::string::npos);
  // The listing also proves that no spare file is left behind.
  EXPECT_EQ(Names(), (NameList{"ALL.LDG", "ZERO.LDG"}));
}

TEST_F(DataActionsTest, OverwriteQuestion) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Put("OLD.LDG", "the old file");
    textui::SetPlaceholderFile("OLD.LDG");
    FillGroups();
    // Text from the round before would otherwise still be on the screen and could satisfy the
    // checks below.
    ui_test::Clear();
    ScriptedInput input;
    bool asked = false;
    Sees(input, "The file OLD.LDG exists in", asked);
    Keys(input, yes ? "y" : "n");
    EXPECT_EQ(calc::WriteDataFile(calc::App().CurrentDir, "OLD.LDG"), yes);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Get("OLD.LDG"), yes ? RecordsInMemory() : "the old file");
    EXPECT_EQ(StatusLine().find("saved") != std::string::npos, yes);
    EXPECT_EQ(Names(), NameList{"OLD.LDG"});
  }
}

// Disk errors while saving: the box with its text; Continue repeats the
// step, Cancel ends the save and the old file stays as it was (a new file
// is not made at all).
TEST_F(DataActionsTest, FailedSaveLeavesTheOldFile) {
  // The keys answer the error box only; the overwrite question gets its own "y" when a file is
  // being replaced. In the fault, -1 makes the step fail every time, so Continue meets the same
  // error and Cancel has to follow, while 1 lets the next attempt through.
  struct Case {
    const char* what;
    pc::dos::Fault fault;
    const char* keys;
    const char* message;
    bool saved;
    bool replacing = true;
  };
  using On = pc::dos::Fault::On;
  const Case cases[] = {
      {"full disk, Cancel", {On::Write, ENOSPC, -1, ""}, "o c", "Disk full.", false},
      {"full disk once, Continue", {On::Write, ENOSPC, 1, ""}, "o", "Disk full.", true},
      {"create fails", {On::Create, EIO, -1, ""}, "c", "Hardware failure.", false},
      {"close fails", {On::Close, EIO, 1, "~LEDG"}, "o", "Hardware failure.", false},
      {"the new file cannot take the old one's place",
       {On::Rename, EACCES, -1, "~LEDG000"},
       "o c",
       "File access denied.",
       false},
      {"new file cannot take the name",
       {On::Rename, EACCES, -1, "~LEDG000"},
       "o c",
       "File access denied.",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A lasting fault from the case before would otherwise hit this one as well, and a leftover
    // OLD.LDG would bring up the overwrite question in the case that expects none.
    pc::dos::ClearFaults();
    std::filesystem::remove(dir_ / "OLD.LDG");
    if (c.replacing) Put("OLD.LDG", "the old file");
    FillGroups();
    pc::dos::InjectFault(c.fault);
    ui_test::Clear();
    ScriptedInput input;
    if (c.replacing) {
      Keys(input, "y");  // the overwrite question
      // Lets the question's button finish, so that the watcher queued next looks at the error box
      // and not at the question.
      input.Pause(kPressHalts);
    }
    bool shown = false;
    Sees(input, c.message, shown);
    Keys(input, c.keys);
    EXPECT_EQ(calc::WriteDataFile(calc::App().CurrentDir, "OLD.LDG"), c.saved);
    EXPECT_TRUE(shown);
    if (c.saved) {
      EXPECT_EQ(Get("OLD.LDG"), RecordsInMemory());
    } else if (c.replacing) {
      EXPECT_EQ(Get("OLD.LDG"), "the old file");
    }
    // One name or none: whichever step failed, the spare has been removed again.
    EXPECT_EQ(Names(), c.replacing || c.saved ? NameList{"OLD.LDG"} : NameList{});
    // If the spare could not even be created, the save ends without a "not saved" message; the
    // later failures do show one.
    const bool created = std::string_view{c.what} != "create fails";
    EXPECT_EQ(
        StatusLine().find(c.saved ? "OLD.LDG saved." : "OLD.LDG not saved.") != std::string::npos,
        created);
  }
}

// Saving over a file replaces the file itself: a private file stays private,
// and a link keeps pointing at the file it names, which gets the figures.
TEST_F(DataActionsTest, SaveKeepsTheFileItReplaces) {
  std::filesystem::create_directory(dir_ / "elsewhere");
  Put("elsewhere/REAL.LDG", "the old file");
  // The target is relative to the directory of the link, not to the current directory.
  std::filesystem::create_symlink("elsewhere/REAL.LDG", dir_ / "LINK.LDG");
  Put("PRIVATE.LDG", "the old file");
  ::chmod((dir_ / "PRIVATE.LDG").c_str(), 0600);
  FillGroups();
  for (const char* name : {"LINK.LDG", "PRIVATE.LDG"}) {
    SCOPED_TRACE(name);
    ScriptedInput input;
    Keys(input, "y");
    EXPECT_TRUE(calc::WriteDataFile(calc::App().CurrentDir, name));
  }
  // is_symlink looks at the link itself, so this fails if the save put a plain file in the link's
  // place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "LINK.LDG"));
  EXPECT_EQ(Get("elsewhere/REAL.LDG"), RecordsInMemory());
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "PRIVATE.LDG").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Get("PRIVATE.LDG"), RecordsInMemory());
  EXPECT_EQ(Names(), (NameList{"LINK.LDG", "PRIVATE.LDG", "elsewhere"}));
}

// The spare is made under a name nothing has: a planted link is neither
// written through nor moved into the file's place, and spares that a crash
// left are gone after the save.
TEST_F(DataActionsTest, SpareNeverGoesThroughALink) {
  Put("OLD.LDG", "the old file");
  Put("victim", "not ours");
  // The first three spare names are taken in different ways: a link to an existing file, a link to
  // nothing and a plain file.
  std::filesystem::create_symlink("victim", dir_ / "~LEDG000.TMP");
  std::filesystem::create_symlink("nowhere", dir_ / "~LEDG001.TMP");
  Put("~LEDG002.TMP", "left by a crash");
  FillGroups();
  ScriptedInput input;
  Keys(input, "y");
  EXPECT_TRUE(calc::WriteDataFile(calc::App().CurrentDir, "OLD.LDG"));
  // OLD.LDG would be a link here if the planted one had been renamed into its place, and "victim"
  // would hold the figures if it had been written through.
  EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "OLD.LDG"));
  EXPECT_EQ(Get("OLD.LDG"), RecordsInMemory());
  EXPECT_EQ(Get("victim"), "not ours");
  // The dangling link is the only one of the three that stays; the other two names have been
  // cleared.
  EXPECT_EQ(Names(), (NameList{"OLD.LDG", "victim", "~LEDG001.TMP"}));
}

TEST_F(DataActionsTest, EverySpareNameTakenIsAnError) {
  // Takes all names from ~LEDG000.TMP to ~LEDG999.TMP, padding 7 to "007". Directories are used
  // because a save can neither write to them as files nor clear them away like a leftover spare.
  for (int n = 0; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    std::filesystem::create_directory(
        dir_ / ("~LEDG" + std::string(3 - number.size(), '0') + number + ".TMP"));
  }
  Put("OLD.LDG", "the old file");
  ScriptedInput input;
  Keys(input, "y");
  input.Pause(kPressHalts);
  bool shown = false;
  Sees(input, "File access denied.", shown);
  Keys(input, "c");
  EXPECT_FALSE(calc::WriteDataFile(calc::App().CurrentDir, "OLD.LDG"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Get("OLD.LDG"), "the old file");
}

// A writable file in a directory that may not be written is saved in place,
// through a spare in the program's own directory.
TEST_F(DataActionsTest, SaveInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any directory";
  std::filesystem::create_directory(dir_ / "ro");
  Put("ro/OLD.LDG", "the old file");
  ::chmod((dir_ / "ro").c_str(), 0555);
  pc::dos::SetStateDirectory((dir_ / "state").string());
  FillGroups();
  ScriptedInput input;
  Keys(input, "y");
  // The result is only stored here and checked after the permissions are back, because the file in
  // "ro" cannot be deleted while its directory is read-only.
  const bool saved = calc::WriteDataFile(calc::App().CurrentDir + "ro/", "OLD.LDG");
  ::chmod((dir_ / "ro").c_str(), 0755);
  pc::dos::SetStateDirectory("");
  EXPECT_TRUE(saved);
  EXPECT_EQ(Get("ro/OLD.LDG"), RecordsInMemory());
  // is_empty throws for a missing path, so the directory must exist by now and the spare in it
  // must be gone.
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "state"));
}

// Refusals at the start: nothing is written, no status is shown.
TEST_F(DataActionsTest, SaveRefusedInAMissingDirectory) {
  ScriptedInput input;
  bool shown = false;
  Sees(input, "Path not found.", shown);
  // Continue tries again and meets the same error, so a second box needs the Cancel.
  Keys(input, "o");
  input.Pause(kPressHalts);
  Keys(input, "c");
  EXPECT_FALSE(calc::WriteDataFile(calc::App().CurrentDir + "missing/", "A.LDG"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(StatusLine().find("saved"), std::string::npos);
  EXPECT_TRUE(Names().empty());
}

TEST_F(DataActionsTest, SaveRefusedOverAReadOnlyFile) {
  bool shown = false;
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  Put("RO.LDG", "read only");
  ::chmod((dir_ / "RO.LDG").c_str(), 0444);
  ScriptedInput again;
  Keys(again, "y");
  again.Pause(kPressHalts);
  Sees(again, "File access denied.", shown);
  Keys(again, "c");
  EXPECT_FALSE(calc::WriteDataFile(calc::App().CurrentDir, "RO.LDG"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Get("RO.LDG"), "read only");
  EXPECT_EQ(Names(), NameList{"RO.LDG"});
}

TEST_F(DataActionsTest, ShortFileKeepsWhatWasRead) {
  // Six bytes make exactly one record, which becomes the cash total; reading the next record
  // fails.
  Put("SHORT.LDG", Bytes(calc::Real48FromInt(123)));
  calc::SetCategoryValue(calc::FixedGroup, 1, calc::Real48FromInt(5));
  ScriptedInput input;
  bool shown = false;
  Sees(input, "Disk read error.", shown);
  Keys(input, "o");  // Continue reads the missing record again
  input.Pause(kPressHalts);
  bool again = false;
  Sees(input, "A disk error has occurred:", again);
  Keys(input, "c");
  EXPECT_FALSE(calc::ReadDataFile(calc::App().CurrentDir, "SHORT.LDG"));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(again);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(123));
  // The 5 set beforehand survives, since records after the failed one are not touched.
  EXPECT_EQ(calc::Group(calc::FixedGroup).total(), calc::Real48FromInt(5));
  EXPECT_NE(StatusLine().find("SHORT.LDG not loaded. Choose a menu option"), std::string::npos);
}

TEST_F(DataActionsTest, MissingFileChangesNothing) {
  textui::SetPlaceholderFile("NONE.LDG");
  calc::SetCategoryValue(calc::CashGroup, 2, calc::Real48FromInt(9));
  ScriptedInput input;
  bool shown = false;
  Sees(input, "NONE.LDG does not exist.", shown);
  // One key is enough: a missing file gives a plain message with no second attempt.
  Keys(input, "o");
  EXPECT_FALSE(calc::ReadDataFile(calc::App().CurrentDir, "NONE.LDG"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(9));
  EXPECT_EQ(StatusLine().find("loaded"), std::string::npos);
}

// The totals come back as stored, also when they do not match; an entry
// then moves its total by the difference.
TEST_F(DataActionsTest, TotalsAsStored) {
  // The stored total of 999 does not fit its only category, 1. Raising that category from 1 to 5
  // later adds 4, which gives 1003 and not a fresh sum of 5.
  std::string file = Bytes(calc::Real48FromInt(999)) + Bytes(calc::Real48FromInt(1));
  file += std::string(252 - file.size(), '\0');
  Put("ODD.LDG", file);
  EXPECT_TRUE(calc::ReadDataFile(calc::App().CurrentDir, "ODD.LDG"));
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(999));
  calc::SetCategoryValue(calc::CashGroup, 1, calc::Real48FromInt(5));
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(1003));
  EXPECT_NE(StatusLine().find("ODD.LDG loaded. Choose a menu option"), std::string::npos);
}

// Through the dialogs: saving keeps the changed flag, loading clears it,
// a failed load does not.
TEST_F(DataActionsTest, ChangedFlagAfterSaveAndLoad) {
  calc::SetCategoryValue(calc::CashGroup, 1, calc::Real48FromInt(100));
  calc::App().DataChanged = true;
  calc::App().DataFileName = "BUDGET.LDG";
  ScriptedInput input;
  Keys(input, "Alt-S");
  // The dialogs return the key that ended them, not whether the disk work succeeded; the failed
  // load further down returns Enter as well.
  EXPECT_EQ(calc::SaveDataFile(), pc::kKeyEnter);
  EXPECT_TRUE(calc::App().DataChanged);
  EXPECT_EQ(Get("BUDGET.LDG"), RecordsInMemory());

  // A different value in memory, so that the 100 checked below can only come from the file.
  calc::SetCategoryValue(calc::CashGroup, 1, calc::Real48FromInt(40));
  ScriptedInput load;
  Keys(load, "Alt-L");
  EXPECT_EQ(calc::LoadDataFile(), pc::kKeyEnter);
  EXPECT_FALSE(calc::App().DataChanged);
  EXPECT_EQ(calc::Group(calc::CashGroup).total(), calc::Real48FromInt(100));

  calc::App().DataChanged = true;
  // Five bytes are less than one record, so the load fails at the first read.
  Put("BUDGET.LDG", "short");
  ScriptedInput failed;
  Keys(failed, "Alt-L");
  failed.Pause(kPressHalts);
  Keys(failed, "c");
  EXPECT_EQ(calc::LoadDataFile(), pc::kKeyEnter);
  EXPECT_TRUE(calc::App().DataChanged);

  ScriptedInput cancelled;
  Keys(cancelled, "Esc");
  EXPECT_EQ(calc::SaveDataFile(), pc::kKeyEsc);
  EXPECT_EQ(Get("BUDGET.LDG"), "short");
}

}  // namespace
