// Directory searches, attributes, drives, directories, full paths and time.
#include <algorithm>

#include "dos_fixture.h"

namespace {

namespace dos = pc::dos;
namespace fs = std::filesystem;

class DosFind : public dostest::DosTest {
 protected:
  // Every name that a search finds, in order.
  std::vector<std::string> Found(std::string_view mask, std::uint8_t attributes) {
    std::vector<std::string> names;
    dos::FindData data;
    for (dos::Result r = dos::FindFirst(mask, attributes, data); r.ok(); r = dos::FindNext(data)) {
      names.push_back(data.name);
    }
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(DosFind, DirectoriesAndHiddenNamesOnlyWhenAsked) {
  Put("b.txt", "12345");
  Put("A.LDG", "");
  Put(".hidden", "");
  fs::create_directory(dir_ / "sub");

  EXPECT_EQ(Found("*.*", 0), (Names{"A.LDG", "b.txt"}));
  EXPECT_EQ(Found("*.*", dos::kAttrDirectory), (Names{".", "..", "A.LDG", "b.txt", "sub"}));
  EXPECT_EQ(Found("*.*", 0x3F), (Names{".", "..", ".hidden", "A.LDG", "b.txt", "sub"}));

  dos::FindData data;
  ASSERT_TRUE(dos::FindFirst(Path("*.TXT"), 0, data).ok());
  EXPECT_EQ(data.name, "b.txt");
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, dos::kAttrArchive);
  EXPECT_NE(data.date, 0);  // a date after 1980
  EXPECT_EQ(dos::FindNext(data).error, dos::kNoMoreFiles);

  ASSERT_TRUE(dos::FindFirst("s*", dos::kAttrDirectory, data).ok());
  EXPECT_EQ(data.attributes, dos::kAttrDirectory);  // exactly 10h, as the file dialog expects
  ASSERT_TRUE(dos::FindFirst("..", dos::kAttrDirectory, data).ok());
  EXPECT_EQ(data.attributes, dos::kAttrDirectory);
}

TEST_F(DosFind, ErrorsAndTheRoot) {
  dos::FindData data;
  EXPECT_EQ(dos::FindFirst("nodir/*.*", 0, data).error, dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("*.XYZ", 0x3F, data).error, dos::kNoMoreFiles);
  // An empty directory still has "." and "..", so a search for *.* there succeeds.
  fs::create_directory(dir_ / "EMPTY");
  EXPECT_TRUE(dos::FindFirst("empty/*.*", 0x3F, data).ok());
  const Names root = Found("/*.*", dos::kAttrDirectory);
  EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0);
}

struct MaskCase {
  const char* mask;
  std::vector<std::string> found;
};

TEST_F(DosFind, MasksMatchWithoutRegardToCase) {
  for (const char* name : {"A.B.C", "BUDGET94.RPT", "DATA.RP", "README", "a.rpt", "data.TXT"}) {
    Put(name, "");
  }
  const MaskCase cases[] = {
      {"*.*", {"A.B.C", "BUDGET94.RPT", "DATA.RP", "README", "a.rpt", "data.TXT"}},
      {"*", {"A.B.C", "BUDGET94.RPT", "DATA.RP", "README", "a.rpt", "data.TXT"}},
      {"*.rpt", {"BUDGET94.RPT", "a.rpt"}},
      {"????????.RPT", {"BUDGET94.RPT", "a.rpt"}},
      {"DATA.*", {"DATA.RP", "data.TXT"}},
      {"readme.*", {"README"}},
      {"?.*", {"A.B.C", "a.rpt"}},
      {"data.rp?", {"DATA.RP"}},
      {"D*T?.TXT", {"data.TXT"}},
      {"README", {"README"}},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(Found(c.mask, 0), c.found) << c.mask;
  }
}

TEST_F(DosFind, AttributesOfPaths) {
  Put("f.txt", "");
  Put(".cfg", "");
  fs::create_directory(dir_ / "d");
  EXPECT_EQ(dos::GetAttributes("F.TXT").value, dos::kAttrArchive);
  EXPECT_EQ(dos::GetAttributes(".cfg").value, dos::kAttrArchive | dos::kAttrHidden);
  EXPECT_EQ(dos::GetAttributes("d/").value, dos::kAttrDirectory);
  EXPECT_EQ(dos::GetAttributes("nothing").error, dos::kFileNotFound);
  EXPECT_EQ(dos::GetAttributes("no/thing").error, dos::kPathNotFound);
}

struct FullPathCase {
  std::string in;
  std::string out;
};

TEST_F(DosFind, FullPathIsAbsoluteAndResolved) {
  fs::create_directories(dir_ / "Accounts" / "1993");
  const std::string here = fs::current_path().string() + "/";
  EXPECT_EQ(dos::CurrentDirectoryPath(), here);
  const FullPathCase cases[] = {
      {"x.ldg", here + "x.ldg"},
      {"./accounts/", here + "Accounts/"},  // the host's case for what exists
      {"ACCOUNTS/1993/..", here + "Accounts"},
      {"accounts/1993/../", here + "Accounts/"},
      {here + "accounts/./NEW/../1993/", here + "Accounts/1993/"},
      {"/..", "/"},
      {"/../../tmp/", "/tmp/"},
      {"//a//b", "/a/b"},
  };
  for (const FullPathCase& c : cases) {
    EXPECT_EQ(dos::FullPath(c.in), c.out) << c.in;
  }
  EXPECT_EQ(dos::FullPath(""), std::nullopt);
}

TEST_F(DosFind, OneDriveAndTheHostsCurrentDirectory) {
  EXPECT_EQ(dos::CurrentDrive(), 0);
  EXPECT_TRUE(dos::SelectDrive(0).ok());
  EXPECT_EQ(dos::SelectDrive(2).error, dos::kInvalidDrive);
  EXPECT_EQ(dos::CurrentDrive(), 0);

  fs::create_directory(dir_ / "Work");
  EXPECT_TRUE(dos::ChangeDirectory("WORK").ok());
  EXPECT_EQ(dos::CurrentDirectoryPath(), (fs::canonical(dir_) / "Work").string() + "/");
  EXPECT_EQ(dos::ChangeDirectory("nowhere").error, dos::kPathNotFound);
}

struct TimeCase {
  std::uint32_t ticks;
  std::uint8_t hour, minute, second, hundredths;
};

TEST_F(DosFind, TimeOfDayFollowsTheBiosTickCount) {
  const TimeCase cases[] = {
      {0, 0, 0, 0, 0},
      {18, 0, 0, 0, 98},           // 18 ticks are 0.988 s
      {65543, 0, 59, 59, 97},      // just short of an hour
      {786522, 12, 0, 0, 3},       // the first tick after noon
      {0x1800AF, 23, 59, 59, 79},  // the last tick of the day
  };
  for (const TimeCase& c : cases) {
    pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, c.ticks);
    const dos::Time t = dos::GetTime();
    EXPECT_EQ((std::array<int, 4>{t.hour, t.minute, t.second, t.hundredths}),
              (std::array<int, 4>{c.hour, c.minute, c.second, c.hundredths}))
        << c.ticks << " ticks";
  }
}

}  // namespace
