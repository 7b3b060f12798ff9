/*
 * Runs the whole file dialog against a small directory tree with scripted input. FileDialog
 * returns only when the dialog ends, so a test queues its keys and clicks first and then calls
 * Open. Checks on the open dialog are queued as steps too: they run while the dialog waits for
 * input, read the screen and often push the next key themselves. What a step finds is kept in a
 * flag or string and tested after Open returns, which also shows that the step ran at all.
 */
#include "textui/filedialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filedialog_fixture.h"
#include "textui/filedialog_scan.h"
#include "textui/listbox.h"
#include "textui/screen.h"

namespace {

using namespace textui;
using filedialog_test::TempTree;
using ui_test::Chars;

// The dialog at row 0 (row 3 on 25 rows) and the calculator's column.
constexpr int kR = 3;
constexpr int kC = 28;
// The column of the line between the two lists, 28 + 19 = 47. The file names start three columns
// to its right.
constexpr int kM = kC + 19;
constexpr std::uint8_t kNormal = 0x70;
constexpr std::uint8_t kHilite = 0x1F;

// The step through an unsigned byte keeps characters from 80h up from turning into negative values
// and so into other key codes.
KeyCode Char(char c) { return static_cast<KeyCode>(static_cast<std::uint8_t>(c)); }

// Looks at each row by itself, so a text broken over two rows is not found.
bool ScreenHolds(std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (Chars(row, 1, 80).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class FileDialogTest : public filedialog_test::DialogTest {
 protected:
  // Beside two matching files the tree has a file the mask leaves out and a directory with a file
  // and a directory of its own, so that entering "sub" changes both lists.
  void SetUp() override {
    DialogTest::SetUp();
    tree.Dir("sub/inner");
    tree.File("sub/deep.ldg");
    tree.File("alpha.ldg");
    tree.File("Budget.ldg");
    tree.File("notes.txt");
    path = tree.Path();
  }

  // The members path and name go in as the dialog's starting values and hold its results
  // afterwards. A test that calls Open more than once starts from what the last call left, unless
  // it sets them again.
  KeyCode Open(std::uint16_t flags = SortFiles, std::string_view mask = "*.LDG") {
    return FileDialog(0, kC, kNormal, kHilite, mask, path, name, title, flags);
  }

  // The part that shows the highlight: 0 Path, 1 Mask, 2 Filename, 3 and 4
  // the lists (with their first entry selected); -1 for none.
  static int FocusedPart() {
    // Each cell is the first one after a label or the start of a list's first row. "Path: " begins
    // at kC + 2 and has six characters, so its field begins at kC + 8.
    const struct {
      int row, col;
    } cells[] = {
        {kR + 2, kC + 8}, {kR + 3, kC + 8}, {kR + 4, kC + 12}, {kR + 7, kC + 2}, {kR + 7, kM + 2}};
    int part = -1;
    for (int i = 0; i < 5; ++i) {
      if (GetCellAttr(cells[i].row, cells[i].col) == kHilite) {
        part = i;
      }
    }
    return part;
  }

  void Type(std::string_view text) {
    for (char c : text) {
      input().Key(Char(c));
    }
  }

  // Runs action at the first halt at which ready() holds; nothing may be
  // queued after it.
  void WhenReady(std::function<bool()> ready, std::function<void()> action) {
    // While ready() fails, the step queues itself again at the end, so a later step would overtake
    // it. It is kept in a member because it needs itself after WhenReady has returned. There is
    // one such member, so only one wait can run at a time.
    poll_ = [this, ready, action] {
      if (ready()) {
        action();
      } else {
        input().Then(poll_);
      }
    };
    input().Then(poll_);
  }

  // Notes the focused part, then presses the key.
  void Press(KeyCode key) {
    // The part is noted in the same step that pushes the key, so the dialog cannot move the focus
    // in between.
    input().Then([this, key] {
      seen.push_back(FocusedPart());
      pc::PushKey(key);
    });
  }

  void ChooseSubWhenItCannotBeEntered(const std::function<void()>& spoil);

  TempTree tree;
  std::string path;
  std::string name;
  std::string title =
      "\x0A"
      "Load";
  std::vector<int> seen;

 private:
  std::function<void()> poll_;
};

TEST_F(FileDialogTest, DrawsItsPartsAndRestoresTheScreenWhenCancelled) {
  // Row 10 of the dialog crosses its lists, so these 42 cells are drawn over and must come back
  // when it closes.
  const std::string under = Chars(kR + 10, kC, 42);
  name = "BUDGET.LDG";
  bool checked = false;
  input().Then([&] {
    EXPECT_EQ(Chars(kR, kC + 12, 7), " Load: ");
    EXPECT_EQ(Chars(kR + 2, kC + 2, 6 + static_cast<int>(path.size())), "Path: " + path);
    EXPECT_EQ(Chars(kR + 3, kC + 2, 11), "Mask: *.LDG");
    // The field shows the name without its extension, though the caller gave "BUDGET.LDG".
    EXPECT_EQ(Chars(kR + 4, kC + 2, 20), "Filename: BUDGET    ");
    EXPECT_EQ(GetCellChar(kR + 6, kM), 0xD1);
    EXPECT_EQ(GetCellChar(kR + 12, kM), 0xB3);
    EXPECT_EQ(GetCellChar(kR + 17, kM), 0xC1);
    EXPECT_EQ(Chars(kR + 6, kC + 3, 13), " Directories ");
    EXPECT_EQ(Chars(kR + 6, kM + 5, 11), " Filenames ");
    EXPECT_EQ(Chars(kR + 7, kC + 3, 13), "(Parent Dir) ");
    EXPECT_EQ(Chars(kR + 8, kC + 3, 13), "sub          ");
    EXPECT_EQ(Chars(kR + 7, kM + 3, 13), "alpha.ldg    ");
    EXPECT_EQ(Chars(kR + 8, kM + 3, 13), "Budget.ldg   ");
    EXPECT_EQ(Chars(kR + 9, kM + 3, 13), std::string(13, ' '));
    // The labels stand centred in 16 cells: "Alt-Load" has 8 characters and starts at 4,
    // "Alt-Cancel" has 10 and starts at 3.
    EXPECT_EQ(Chars(kR + 18, kC + 2, 16).find("Alt-Load"), 4u);
    EXPECT_EQ(Chars(kR + 18, kM + 2, 16).find("Alt-Cancel"), 3u);
    EXPECT_TRUE(ScreenHolds("F1 Help"));
    EXPECT_EQ(FocusedPart(), 0);
    checked = true;
    pc::PushKey(pc::kKeyEsc);
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(checked);
  EXPECT_EQ(name, "BUDGET.LDG");
  EXPECT_EQ(Chars(kR + 10, kC, 42), under);
  // The lists are shared and outlive the dialog, so it must empty them when it closes.
  EXPECT_TRUE(FileLists().FileList.empty());
}

TEST_F(FileDialogTest, FocusOrder) {
  // There is one part more than there are keys, as the closing Esc notes the focus too. In the
  // first case Tab goes 0, 2, 3, 4 and round to 0, Shift-Tab goes back to 4, and Left and Right
  // change between the lists.
  const struct {
    const char* name;
    std::uint16_t flags;
    int capacity;
    std::vector<KeyCode> keys;
    std::vector<int> parts;  // before each key, and before the final Esc
  } cases[] = {
      {"mask skipped",
       SortFiles,
       kListCapacity,
       {pc::kKeyTab, pc::kKeyTab, pc::kKeyTab, pc::kKeyTab, pc::kKeyShiftTab, pc::kKeyLeft,
        pc::kKeyRight, pc::kKeyTab},
       {0, 2, 3, 4, 0, 4, 3, 4, 0}},
      {"mask editable",
       FreeExtension | SortFiles,
       kListCapacity,
       {pc::kKeyTab, pc::kKeyTab, pc::kKeyUp, pc::kKeyUp, pc::kKeyUp},
       {0, 1, 2, 1, 0, 4}},
      {"empty lists skipped",
       SortFiles,
       0,
       {pc::kKeyTab, pc::kKeyTab, pc::kKeyShiftTab, pc::kKeyDown},
       {0, 2, 0, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The capacity stays as the last case set it, so each case sets its own. With 0 both lists are
    // empty and Tab has only the Path and Filename fields to go to.
    FileLists().ListCapacity = c.capacity;
    seen.clear();
    if (c.capacity == 0) {
      // The note that nothing is listed, and its button's press.
      input().Key(Char('o')).Pause(50);
    }
    for (KeyCode k : c.keys) {
      Press(k);
    }
    Press(pc::kKeyEsc);
    EXPECT_EQ(Open(c.flags), pc::kKeyEsc);
    EXPECT_EQ(seen, c.parts);
  }
}

TEST_F(FileDialogTest, AcceptedNamesGetTheMasksExtensionAndTheFilesSpelling) {
  // "BUDGET.LDG" comes back as "Budget.ldg", the spelling of the file on disk. "MY FILE" needs
  // Enter twice: the first removes the blank and keeps the dialog open, the second accepts the
  // name.
  const struct {
    const char* given;
    std::vector<KeyCode> keys;
    const char* accepted;
  } cases[] = {
      {"NEWFILE.LDG", {pc::kKeyTab, pc::kKeyEnter}, "NEWFILE.LDG"},
      {"BUDGET.LDG", {pc::kKeyTab, pc::kKeyEnter}, "Budget.ldg"},
      {"",
       {pc::kKeyTab, 'M', 'Y', ' ', 'F', 'I', 'L', 'E', pc::kKeyEnter, pc::kKeyEnter},
       "MYFILE.LDG"},
      {"X", {pc::kKeyAltL}, "X.LDG"},  // the accept button's key, from the Path field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    name = c.given;
    for (KeyCode k : c.keys) {
      input().Key(k);
    }
    EXPECT_EQ(Open(), pc::kKeyEnter);
    EXPECT_EQ(name, c.accepted);
  }
}

TEST_F(FileDialogTest, ABlankInTheNameIsRemovedAndTheDialogStaysOpen) {
  input().Key(pc::kKeyTab);
  Type("MY FILE");
  input().Key(pc::kKeyEnter);
  bool stayed = false;
  input().Then([&] {
    // While the field has the focus its free cells show character F9h. Finding two of them right
    // after the name proves that nothing is left of the blank.
    stayed = FocusedPart() == 2 && Chars(kR + 4, kC + 12, 8) == "MYFILE\xF9\xF9";
    // The cancel button's key must give the caller the same result as Esc.
    pc::PushKey(pc::kKeyAltC);
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(stayed);
}

TEST_F(FileDialogTest, AnEmptyNameIsNotAccepted) {
  // The refusal is heard as a beep, which loads the speaker's timer channel, so the count of loads
  // must have grown by the end.
  const std::uint32_t speakerLoads = filedialog_test::SpeakerLoads();
  input().Key(pc::kKeyAltL).Key('Q').Key(pc::kKeyEnter);  // Q reaches the Filename field only
  EXPECT_EQ(Open(), pc::kKeyEnter);
  EXPECT_GT(filedialog_test::SpeakerLoads(), speakerLoads);
  EXPECT_EQ(name, "Q.LDG");
}

// "." and ".." name directories, and a file whose name starts with a dot
// would be hidden from the lists.
TEST_F(FileDialogTest, NamesStartingWithADotAreNotAccepted) {
  for (const std::string_view typed : {".", "..", ".budget"}) {
    SCOPED_TRACE(typed);
    const std::uint32_t speakerLoads = filedialog_test::SpeakerLoads();
    input().Key(pc::kKeyTab);
    Type(typed);
    // Alt-L is refused and leaves the cursor in the Filename field. Home and Del then take the
    // leading dot away: ".budget" becomes "budget", Q replaces the b, and "Qudget.LDG" is
    // accepted.
    input().Key(pc::kKeyAltL).Key(pc::kKeyHome).Key(pc::kKeyDel).Key('Q').Key(pc::kKeyEnd);
    input().Key(pc::kKeyEnter);
    EXPECT_EQ(Open(), pc::kKeyEnter);
    EXPECT_GT(filedialog_test::SpeakerLoads(), speakerLoads);
    // Overwrite mode: Q takes the place of the second character.
    EXPECT_EQ(name,
              "Q" + std::string(typed.substr(std::min<std::size_t>(2, typed.size()))) + ".LDG");
  }
}

TEST_F(FileDialogTest, NamesTheListsHaveNoRoomForAreCounted) {
  FileLists().ListCapacity = 1;  // "(Parent Dir)" and Budget.ldg; sub and alpha.ldg left out
  bool told = false;
  bool gone = false;
  input().Then([&] {
    told = ScreenHolds("lists take: 2 are not listed.");
    pc::PushKey('o');
    // The note is still on the screen just after its key is pushed. The check waits until the
    // highlight is back on the Path field and only then looks at what the dialog shows.
    WhenReady([] { return FocusedPart() == 0; },
              [&] {
                gone = !ScreenHolds("are not listed") && Chars(kR + 7, kM + 3, 10) == "Budget.ldg";
                pc::PushKey(pc::kKeyEsc);
              });
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(told);
  EXPECT_TRUE(gone);
}

TEST_F(FileDialogTest, ATypedPathThatDoesNotExistIsReported) {
  // The cursor goes to the end first, so that the text is added to the path and does not replace
  // it.
  input().Key(pc::kKeyEnd);
  Type("nosuch");
  input().Key(pc::kKeyEnter);
  bool reported = false;
  bool backOnPath = false;
  input().Then([&] {
    reported = ScreenHolds("That path does not exist.");
    pc::PushKey('o');
    WhenReady([] { return FocusedPart() == 0; },
              [&] {
                backOnPath = !ScreenHolds("That path does not exist.");
                pc::PushKey(pc::kKeyEsc);
              });
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(backOnPath);
  // The path that failed must not reach the caller; the last good one stays.
  EXPECT_EQ(path, tree.Path());
}

TEST_F(FileDialogTest, ATypedPathIsEnteredAndKeptWhenCancelled) {
  input().Key(pc::kKeyEnd);
  // The directory is called "sub": a typed path finds it in either case, and the result has the
  // spelling on disk and a "/" at the end.
  Type("SUB");
  input().Key(pc::kKeyEnter);
  bool listed = false;
  input().Then([&] {
    listed = Chars(kR + 7, kC + 3, 12) == "(Parent Dir)" && Chars(kR + 8, kC + 3, 5) == "inner" &&
             Chars(kR + 7, kM + 3, 8) == "deep.ldg";
    pc::PushKey(pc::kKeyEsc);
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(listed);
  // Esc gives up the choice of a file, but the directory reached stays in the caller's path.
  EXPECT_EQ(path, tree.Path() + "sub/");
}

TEST_F(FileDialogTest, DirectoriesOpenAndTheParentDirGoesBack) {
  std::string inSub;
  // Two Tabs lead from Path past the skipped Mask to the directory list, and Down goes from
  // "(Parent Dir)" to "sub".
  input().Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyDown).Key(pc::kKeyEnter);
  input().Then([&] {
    // The caller's path already changes while the dialog is open, so a step can read it between
    // the two moves.
    inSub = path;
    pc::PushKey(pc::kKeyEnter);  // on "(Parent Dir)"
  });
  input().Key(pc::kKeyEsc);
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_EQ(inSub, tree.Path() + "sub/");
  EXPECT_EQ(path, tree.Path());
}

// A directory chosen from the list that cannot be entered is reported as a
// typed one is; the lists are read again.
void FileDialogTest::ChooseSubWhenItCannotBeEntered(const std::function<void()>& spoil) {
  bool reported = false;
  bool relisted = false;
  input().Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyDown);
  // The directory is spoiled only now, when the list already shows it and it is selected. Removed
  // before Open, it would not be listed at all and there would be nothing to choose.
  input().Then([&] {
    spoil();
    pc::PushKey(pc::kKeyEnter);
  });
  input().Then([&] {
    reported = ScreenHolds("That path does not exist.");
    pc::PushKey('o');
    // Part 3 is found only when the first entry of the directory list is highlighted, so this also
    // waits for the selection to be back at the top.
    WhenReady([] { return FocusedPart() == 3; },
              [&] {
                relisted = !ScreenHolds("That path does not exist.");
                pc::PushKey(pc::kKeyEsc);
              });
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(relisted);
  EXPECT_EQ(path, tree.Path());
}

TEST_F(FileDialogTest, ADirectoryThatWentAwayIsReported) {
  ChooseSubWhenItCannotBeEntered([&] { std::filesystem::remove_all(tree.Path() + "sub"); });
}

TEST_F(FileDialogTest, AnUnreadableDirectoryIsReported) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not hold for root";
  }
  ChooseSubWhenItCannotBeEntered([&] {
    // With the execute permission alone the directory can be entered but not listed, and the
    // dialog must treat it like a missing one.
    std::filesystem::permissions(tree.Path() + "sub", std::filesystem::perms::owner_exec);
  });
  std::filesystem::permissions(tree.Path() + "sub", std::filesystem::perms::owner_all);
}

// A path longer than the Path field holds is entered from the list, and an
// Enter in the field that shows only its start leaves it as it is.
TEST_F(FileDialogTest, PathsLongerThanThePathFieldWork) {
  // Each level is 60 letters, a digit and a "/", 62 characters, so four of them add 248 to the
  // path of the tree. The ASSERT makes sure that this is more than the field holds.
  const std::string part(60, 'd');
  std::string deep;
  for (int i = 0; i < 4; ++i) deep += part + std::to_string(i) + "/";
  tree.Dir(deep + "last");
  tree.File(deep + "last/found.ldg");
  path = tree.Path() + deep;
  ASSERT_GT(path.size(), static_cast<std::size_t>(kPathFieldLimit));
  bool listed = false;
  input().Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyDown).Key(pc::kKeyEnter);
  input().Then([&] {
    listed = Chars(kR + 7, kM + 3, 9) == "found.ldg";
    pc::PushKey(pc::kKeyShiftTab);
  });
  // The two Shift-Tabs go from the directory list over Filename to Path. Enter there must not take
  // the cut text for a new path.
  input().Key(pc::kKeyShiftTab).Key(pc::kKeyEnter).Key(pc::kKeyEsc);
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_TRUE(listed);
  EXPECT_EQ(path, tree.Path() + deep + "last/");
}

TEST_F(FileDialogTest, ClickingTheSelectedFileAcceptsIt) {
  const int row = kR + 8;  // Budget.ldg
  std::string field;
  input().Mouse(row, kM + 5, LeftButton).Release();  // focus to the list
  input().Mouse(row, kM + 5, LeftButton).Release();  // selects
  // Queued between the second and the third click, so it sees the name that selecting alone put
  // into the field.
  input().Then([&] { field = Chars(kR + 4, kC + 12, 8); });
  input().Mouse(row, kM + 5, LeftButton).Release();  // takes it
  EXPECT_EQ(Open(), pc::kKeyEnter);
  EXPECT_EQ(field, "Budget  ");
  // The field shows "Budget" without its extension, but the caller gets the file's full name.
  EXPECT_EQ(name, "Budget.ldg");
}

TEST_F(FileDialogTest, BrowsingThenCancellingKeepsTheCallersName) {
  name = "alpha.ldg";
  std::string field;
  // Three Tabs reach the Filenames list and Down selects Budget.ldg. The field follows the
  // selection at once; the caller's name changes only when a file is accepted.
  input().Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyDown);
  input().Then([&] {
    field = Chars(kR + 4, kC + 12, 8);
    pc::PushKey(pc::kKeyEsc);
  });
  EXPECT_EQ(Open(), pc::kKeyEsc);
  EXPECT_EQ(field, "Budget  ");
  EXPECT_EQ(name, "alpha.ldg");
}

TEST_F(FileDialogTest, MenuKeysEndTheDialogWithTheEntry) {
  // The fixture does not set up the menu bar, and the keys below are answered with the number of a
  // menu entry.
  InitMenuBar();
  input().Key(pc::kKeyF4);  // in the Path field
  EXPECT_EQ(Open(), 4);
  // In a field the letter would be typed as text, so the focus goes to a list first. The key word
  // has the scan code 1Eh in its high byte and the letter in its low byte.
  input().Key(pc::kKeyTab).Key(pc::kKeyTab).Key(pc::kKeyTab).Key(0x1E61);  // a in the Filenames
                                                                           // list
  EXPECT_EQ(Open(), 0);
}

TEST_F(FileDialogTest, AnEditedMaskRefreshesTheFiles) {
  bool listed = false;
  // FreeExtension makes the Mask field a stop, so a single Tab reaches it. The typed mask replaces
  // "*.rpt" and is shown in capitals.
  input().Key(pc::kKeyTab);
  Type("*.txt");
  input().Key(pc::kKeyEnter);
  input().Then([&] {
    listed = Chars(kR + 3, kC + 8, 5) == "*.TXT" && Chars(kR + 7, kM + 3, 9) == "notes.txt" &&
             Chars(kR + 8, kM + 3, 9) == std::string(9, ' ');
    pc::PushKey(pc::kKeyEsc);
  });
  EXPECT_EQ(Open(FreeExtension, "*.rpt"), pc::kKeyEsc);
  EXPECT_TRUE(listed);
}

TEST_F(FileDialogTest, FreeExtensionNamesKeepTheirOwnExtension) {
  // A name without an extension gets the mask's, in capitals, and "draft.bak" keeps its own.
  // "NOTES.TXT" names a file that exists, so it takes that file's spelling.
  const struct {
    const char* typed;
    const char* accepted;
  } cases[] = {
      {"draft", "draft.RPT"},
      {"draft.bak", "draft.bak"},
      {"NOTES.TXT", "notes.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The name accepted in the last case would otherwise be the starting value of this one.
    name.clear();
    input().Key(pc::kKeyTab).Key(pc::kKeyTab);
    Type(c.typed);
    input().Key(pc::kKeyEnter);
    EXPECT_EQ(Open(FreeExtension, "*.rpt"), pc::kKeyEnter);
    EXPECT_EQ(name, c.accepted);
  }
}

}  // namespace
