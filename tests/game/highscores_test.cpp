/*
 * Checks the high score table in memory, in its file and on the screen. Name entry is driven by
 * scripted lines in the log, each a text and the key that ended it, and the boxes shown are read
 * back from the same log. File tests build the expected bytes by hand, let the game read or save
 * them, and compare the table or the file afterwards. Injected faults stand for a failing disk.
 * The table is shared state, so a test sets it up before use, and saving depends on a read having
 * come first.
 */
#include "game/highscores.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/globals.h"
#include "game/hands.h"
#include "platform/dos.h"

namespace {

using game::HighScores;

using Bytes = std::vector<std::uint8_t>;

class HighScoresTest : public GameTest {
 protected:
  std::filesystem::path File() const { return directory_ / "ZANDOLE.CFG"; }
  void WriteFile(const Bytes& bytes) const {
    // Opening for output truncates, so the file holds exactly these bytes afterwards.
    std::ofstream out(File(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadFile() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The explicit length keeps zero bytes, so the terminator is compared as well.
  static std::string Name(int i) { return std::string(HighScores().names[i].data(), 21); }
  // A stored name takes 21 bytes: text, spaces up to 20 and a zero, so "NEW" gets 17 spaces. The
  // name must not exceed 20 characters, or the unsigned subtraction wraps around.
  static std::string Padded(const std::string& name) {
    return name + std::string(20 - name.size(), ' ') + '\0';
  }
  // Needs at least eight scores. The names P0 to P7 record each entry's starting place, so a test
  // can see where it moved.
  static void SetTable(const std::vector<std::int32_t>& scores) {
    for (int i = 0; i < 8; ++i) {
      HighScores().scores[i] = scores[i];
      const std::string name = Padded("P" + std::to_string(i));
      std::copy(name.begin(), name.end(), HighScores().names[i].begin());
    }
  }
  // The score is taken from the shared Hands() state, so it is set before the call. The result is
  // 1 if the score was entered, else 0.
  static int Enter(std::int32_t score) {
    game::Hands().Score = score;
    return game::EnterHighScore();
  }
};

// The file image of a table with these scores and names.
Bytes Image(const std::vector<std::int32_t>& scores, const std::vector<std::string>& names) {
  // Scores come first, four bytes each with the low byte first, then the names. Eight entries make
  // 32 + 8 * 21 = 200 bytes. The cast to unsigned gives a negative score its two's complement
  // bytes: -7 becomes F9 FF FF FF.
  Bytes bytes;
  for (std::int32_t s : scores) {
    for (int b = 0; b < 4; ++b)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(s) >> (8 * b)));
  }
  for (const std::string& n : names) bytes.insert(bytes.end(), n.begin(), n.end());
  return bytes;
}

TEST_F(HighScoresTest, AFreshTableTakesAnyPositiveScoreButNotZero) {
  game::FreshHighScores();
  // Zero only equals the empty entries, and an equal score goes below them, so it finds no place
  // and no box opens.
  EXPECT_EQ(Enter(0), 0);
  EXPECT_TRUE(Log().boxes.empty());
  Log().lines.push_back({"ANN", game::kEnterKey});
  EXPECT_EQ(Enter(10), 1);
  EXPECT_EQ(HighScores().scores[0], 10);
  EXPECT_EQ(Name(0), Padded("ANN"));
  EXPECT_EQ(Name(1), Padded(""));
  EXPECT_EQ(Log().boxes,
            (std::vector<std::string>{"^CONGRATULATIONS!\n^You've made the high score list!\n\n"
                                      "^Enter your name:                    "}));
  EXPECT_EQ(Log().closed, 1);
}

TEST_F(HighScoresTest, EqualScoresGoBelowAndTheLastEntryFallsOff) {
  struct Case {
    std::int32_t score;
    int expected_place;  // -1: not entered
  };
  // 400 goes below both equal entries to place 3, and 100 would fall below the last one, so it is
  // not entered. 101 just replaces the last entry.
  for (const Case c : {Case{400, 3}, Case{100, -1}, Case{101, 7}, Case{900, 0}, Case{-5, -1}}) {
    SetTable({500, 400, 400, 300, 250, 200, 150, 100});
    Log().lines.push_back({"NEW", game::kEnterKey});
    EXPECT_EQ(Enter(c.score), c.expected_place >= 0 ? 1 : 0) << c.score;
    if (c.expected_place < 0) continue;
    EXPECT_EQ(HighScores().scores[c.expected_place], c.score);
    EXPECT_EQ(Name(c.expected_place), Padded("NEW"));
    for (int i = 0; i < 8; ++i) {
      // Entries below the new one moved down by one: with place 3, P3 is now at 4 and P7 is gone.
      const int from = i < c.expected_place ? i : i - 1;  // old entry now at i
      if (i == c.expected_place) continue;
      EXPECT_EQ(Name(i), Padded("P" + std::to_string(from))) << c.score << " at " << i;
    }
  }
}

TEST_F(HighScoresTest, EscDoesNotCancelTheNameEntry) {
  game::FreshHighScores();
  Log().lines = {{"AB", game::kEscKey}, {"ABC", game::kEscKey}, {"ABCD", game::kEnterKey}};
  EXPECT_EQ(Enter(75), 1);
  // After Esc the entry starts again with the text typed so far; just Enter ends it.
  EXPECT_EQ(Log().line_starts, (std::vector<std::string>{"", "AB", "ABC"}));
  EXPECT_EQ(Name(0), Padded("ABCD"));
}

TEST_F(HighScoresTest, TheFileIsReadAsFarAsItGoes) {
  const std::vector<std::string> names{Padded("A"), Padded("B"), Padded("C"), Padded("D"),
                                       Padded("E"), Padded("F"), Padded("G"), Padded("H")};
  const Bytes full = Image({8, 7, 6, 5, 4, 3, 2, 1}, names);
  struct Case {
    const char* name;
    Bytes file;
    bool present;
    std::int32_t first, second;
    std::string first_name, last_name;
  };
  // Bytes after the 200 of the table must be ignored.
  Bytes long_file = full;
  long_file.insert(long_file.end(), {0xAA, 0xBB, 0xCC});
  // A missing file gives a fresh table with blank names, while an empty one gives names of zero
  // bytes; the present flag tells the two apart. The short file ends after one byte of the second
  // score, and as the low byte comes first, that score still reads as 7.
  const Case cases[] = {
      {"missing", {}, false, 0, 0, Padded(""), Padded("")},
      {"empty", {}, true, 0, 0, std::string(21, '\0'), std::string(21, '\0')},
      {"short", Bytes(full.begin(), full.begin() + 5), true, 8, 7, std::string(21, '\0'),
       std::string(21, '\0')},
      {"half a name table", Bytes(full.begin(), full.begin() + 32 + 21), true, 8, 7, Padded("A"),
       std::string(21, '\0')},
      {"whole", full, true, 8, 7, Padded("A"), Padded("H")},
      {"longer", long_file, true, 8, 7, Padded("A"), Padded("H")},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(File());
    if (c.present) WriteFile(c.file);
    // Clears what the previous case loaded, so old values can't pass for data from a short file.
    game::ResetHighScores();
    game::ReadHighScores();
    EXPECT_EQ(HighScores().scores[0], c.first) << c.name;
    EXPECT_EQ(HighScores().scores[1], c.second) << c.name;
    EXPECT_EQ(Name(0), c.first_name) << c.name;
    EXPECT_EQ(Name(7), c.last_name) << c.name;
  }
}

TEST_F(HighScoresTest, AReadErrorGivesAFreshTable) {
  // The file on disk is valid, so the zero score below can come only from the failed read.
  WriteFile(Image({8, 7, 6, 5, 4, 3, 2, 1}, std::vector<std::string>(8, Padded("X"))));
  pc::dos::InjectFault(
      {.on = pc::dos::Fault::On::Read, .host_errno = EIO, .count = 1, .path_contains = "ZANDOLE"});
  game::ReadHighScores();
  pc::dos::ClearFaults();
  EXPECT_EQ(HighScores().scores[0], 0);
  EXPECT_EQ(Name(0), Padded(""));
}

TEST_F(HighScoresTest, SavingWritesTheTableWithoutTruncating) {
  Bytes file = Image({8, 7, 6, 5, 4, 3, 2, 1}, std::vector<std::string>(8, Padded("X")));
  file.insert(file.end(), {'t', 'a', 'i', 'l'});
  WriteFile(file);
  game::ReadHighScores();
  // Score 7 lies at offset 7 * 4 = 28. Its upper two bytes are zero before and after, so two bytes
  // change, and the tail behind the table must survive.
  HighScores().scores[7] = 1000;
  game::SaveHighScores();
  Bytes expected = file;
  expected[28] = 0xE8;  // 1000 = 03E8h
  expected[29] = 0x03;
  EXPECT_EQ(ReadFile(), expected);
}

// The table is replaced in one step: a save cut short after the scores
// leaves the old file whole, not new scores with old names; a finished save
// keeps the file's mode and, through a link, the file it names.
TEST_F(HighScoresTest, SavingReplacesTheFileInOneStep) {
  const Bytes old = Image({8, 7, 6, 5, 4, 3, 2, 1}, std::vector<std::string>(8, Padded("OLD")));
  std::filesystem::create_directory(directory_ / "kept");
  const std::filesystem::path real = directory_ / "kept" / "scores";
  std::ofstream(real, std::ios::binary)
      .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
  // Owner-only access differs from the usual mode of a new file, so a replacement that lost the
  // mode would show.
  std::filesystem::permissions(
      real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(real, File());
  game::ReadHighScores();
  SetTable({90, 80, 70, 60, 50, 40, 30, 20});

  // ENOSPC is the error of a full disk. The new table is already in memory, but the file must
  // still match the old image byte for byte.
  pc::dos::InjectFault({pc::dos::Fault::On::Write, ENOSPC, -1, "", 1});
  game::SaveHighScores();
  pc::dos::ClearFaults();
  EXPECT_EQ(ReadFile(), old);

  game::SaveHighScores();
  // Byte 0 is the low byte of the first score and byte 32 starts the first name, so both halves of
  // the table are checked.
  EXPECT_EQ(ReadFile()[0], 90);
  EXPECT_EQ(ReadFile()[32], 'P');
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // One entry means that neither the failed nor the finished save left a temporary file beside the
  // real one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_ / "kept"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(HighScoresTest, SavingCreatesTheFileOnlyAfterTheStartUpRead) {
  game::FreshHighScores();
  game::SaveHighScores();
  EXPECT_FALSE(std::filesystem::exists(File()));
  // The file is still missing, so this read leaves the table fresh, but from then on a save may
  // create it.
  game::ReadHighScores();
  game::SaveHighScores();
  EXPECT_EQ(ReadFile(), Image({0, 0, 0, 0, 0, 0, 0, 0}, std::vector<std::string>(8, Padded(""))));
}

TEST_F(HighScoresTest, TheListShowsAtMostTwentyCharactersOfAName) {
  // A damaged file: a name without its zero byte, one with control characters.
  Bytes file = Image({99999, 12, -7, 0, 0, 0, 0, 0}, std::vector<std::string>(8, Padded("")));
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The names start at offset 32. The 21 letters A to U also cover the terminating zero, and the
  // list must still stop after T.
  std::copy(long_name.begin(), long_name.begin() + 21, file.begin() + 32);
  // The line feed would break the row and is shown as a space; the caret inside the name stays.
  const std::string control = std::string("a\nb^c") + std::string(15, ' ') + '\0';
  std::copy(control.begin(), control.end(), file.begin() + 32 + 21);
  WriteFile(file);
  game::ReadHighScores();

  // Queued before the call, because ShowScores does not return until a key or click arrives. The
  // key is used up by that wait, so the buffer ends empty.
  KeyWhenIdle(pc::kKeyEnter);
  game::ShowScores();
  const std::string blank = std::string(20, ' ') + "               ";
  std::string expected = "^HIGH SCORES\n\n";
  expected += "^ABCDEFGHIJKLMNOPQRST                   99999\n";
  expected += "^a b^c" + std::string(15, ' ') + "               " + "       12\n";
  expected += "^" + blank + "       -7\n";
  for (int i = 3; i < 8; ++i) expected += "^" + blank + "        0\n";
  expected += "\n^Press a key or click the mouse\n";
  EXPECT_EQ(Log().boxes, std::vector<std::string>{expected});
  EXPECT_EQ(Log().closed, 1);
  EXPECT_TRUE(pc::KeyBufferEmpty());
}

}  // namespace
