// Directory searches, attributes, drives, directories, full paths and time.
#include <algorithm>

#include "dos_fixture.h"

namespace {

namespace dos = pc::dos;
namespace fs = std::filesystem;

// Adds a search helper to the shared fixture. Bare names and relative masks in these tests work
// because the fixture runs them inside its own temporary directory, the same one that Put fills.
class DosFind : public dostest::DosTest {
 protected:
  // Every name that a search finds, in order.
  std::vector<std::string> Found(std::string_view mask, std::uint8_t attributes) {
    std::vector<std::string> names;
    // The same object goes from FindFirst to each FindNext, since it carries the search as well as
    // the entry just found. A failed result ends the loop whatever its error, so a missing
    // directory and a mask without a match both give an empty list.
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

  // The expected lists are in byte order: "." (2Eh) comes before "A" (41h), and "A" before "b"
  // (62h).
  EXPECT_EQ(Found("*.*", 0), (Names{"A.LDG", "b.txt"}));
  EXPECT_EQ(Found("*.*", dos::kAttrDirectory), (Names{".", "..", "A.LDG", "b.txt", "sub"}));
  // 3Fh sets all six DOS attribute bits, among them hidden (02h) and directory (10h). The volume
  // label bit (08h) adds no entry here.
  EXPECT_EQ(Found("*.*", 0x3F), (Names{".", "..", ".hidden", "A.LDG", "b.txt", "sub"}));

  dos::FindData data;
  // The mask is an absolute path here, and its upper-case extension still finds the name, which
  // comes back in the host's case.
  ASSERT_TRUE(dos::FindFirst(Path("*.TXT"), 0, data).ok());
  EXPECT_EQ(data.name, "b.txt");
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, dos::kAttrArchive);
  EXPECT_NE(data.date, 0);  // a date after 1980
  // The single match has been used up, so the search ends with the same error that a mask without
  // a match gives at once.
  EXPECT_EQ(dos::FindNext(data).error, dos::kNoMoreFiles);

  ASSERT_TRUE(dos::FindFirst("s*", dos::kAttrDirectory, data).ok());
  EXPECT_EQ(data.attributes, dos::kAttrDirectory);  // exactly 10h, as the file dialog expects
  ASSERT_TRUE(dos::FindFirst("..", dos::kAttrDirectory, data).ok());
  EXPECT_EQ(data.attributes, dos::kAttrDirectory);
}

TEST_F(DosFind, ErrorsAndTheRoot) {
  dos::FindData data;
  // A missing directory is told apart from a directory in which nothing matches.
  EXPECT_EQ(dos::FindFirst("nodir/*.*", 0, data).error, dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("*.XYZ", 0x3F, data).error, dos::kNoMoreFiles);
  // An empty directory still has "." and "..", so a search for *.* there succeeds.
  fs::create_directory(dir_ / "EMPTY");
  EXPECT_TRUE(dos::FindFirst("empty/*.*", 0x3F, data).ok());
  // The root has no parent, so unlike the empty directory above it lists no "..".
  const Names root = Found("/*.*", dos::kAttrDirectory);
  EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0);
}

// A mask and the names it must find, in search order, with no attributes asked for.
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
  // A leading dot makes a file hidden, in addition to the archive bit a plain file has.
  EXPECT_EQ(dos::GetAttributes(".cfg").value, dos::kAttrArchive | dos::kAttrHidden);
  EXPECT_EQ(dos::GetAttributes("d/").value, dos::kAttrDirectory);
  // Only the last part is missing here; in the next line it is the directory before it, which
  // gives the other error.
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
  // A trailing slash is kept when given and not added otherwise. NEW does not exist, yet the ".."
  // after it cancels it, so parts are resolved without having to be on the disk. A ".." at the
  // root stays there, and doubled slashes become one.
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
  // A refused drive leaves the current one selected, as the next line checks.
  EXPECT_EQ(dos::SelectDrive(2).error, dos::kInvalidDrive);
  EXPECT_EQ(dos::CurrentDrive(), 0);

  fs::create_directory(dir_ / "Work");
  EXPECT_TRUE(dos::ChangeDirectory("WORK").ok());
  // The current directory comes back with links resolved, so the expected path is made canonical
  // too, in case the temporary directory is reached through a link.
  EXPECT_EQ(dos::CurrentDirectoryPath(), (fs::canonical(dir_) / "Work").string() + "/");
  EXPECT_EQ(dos::ChangeDirectory("nowhere").error, dos::kPathNotFound);
}

// The program's names are code page 437; the host's UTF-8, or any bytes.
TEST_F(DosFind, NamesInTheCodePageAndBack) {
  // C3h A9h is "é" in UTF-8, which is 82h in code page 437.
  Put("caf\xC3\xA9.LDG", "utf8");
  Put("old\xE9.LDG", "latin1");  // no UTF-8
  Put("\xE6\x97\xA5.LDG", "cjk");
  fs::create_directory(dir_ / "r\xC3\xA9sum\xC3\xA9");
  // FEh takes the place of what the code page cannot show: the stray byte E9h in one name, and the
  // whole three-byte character in the other.
  EXPECT_EQ(Found("*.LDG", 0), (Names{"caf\x82.LDG", "old\xFE.LDG", "\xFE.LDG"}));

  // Each name as listed reads its own file.
  const struct {
    const char* dos;
    const char* content;
  } listed[] = {{"caf\x82.LDG", "utf8"}, {"old\xFE.ldg", "latin1"}, {"\xFE.LDG", "cjk"}};
  for (const auto& c : listed) {
    const dos::Result r = dos::Open(c.dos, dos::Access::Read);
    ASSERT_TRUE(r.ok()) << c.dos;
    // Sixteen bytes are more than the longest content, so one read takes the whole file and its
    // count gives the length.
    std::string got(16, '\0');
    const dos::Result n = dos::Read(static_cast<std::uint16_t>(r.value),
                                    {reinterpret_cast<std::uint8_t*>(got.data()), got.size()});
    got.resize(n.value);
    EXPECT_EQ(got, c.content) << c.dos;
    dos::Close(static_cast<std::uint16_t>(r.value));
  }

  // A new name reaches the disk in UTF-8; an old one that is no UTF-8 is
  // written under its own bytes.
  for (const char* name : {"n\x82w.LDG", "old\xFE.LDG"}) {
    const dos::Result r = dos::Create(name);
    ASSERT_TRUE(r.ok()) << name;
    dos::Write(static_cast<std::uint16_t>(r.value), dostest::Bytes("new"));
    dos::Close(static_cast<std::uint16_t>(r.value));
  }
  EXPECT_EQ(Get("n\xC3\xA9w.LDG"), "new");
  EXPECT_EQ(Get("old\xE9.LDG"), "new");
  EXPECT_FALSE(fs::exists(dir_ / "old\xC3\xBE.LDG"));

  // Directories too, and the paths the program is given.
  EXPECT_TRUE(dos::ChangeDirectory("R\x82SUM\x82").ok());
  const std::string here = dos::CurrentDirectoryPath();
  EXPECT_TRUE(here.ends_with("/r\x82sum\x82/")) << here;
  // The last 7 bytes of the path are the directory name and its slash, each "é" being one byte in
  // the code page. Without them the parent is left, with its own slash.
  EXPECT_EQ(dos::FullPath("../old\xFE.LDG"), here.substr(0, here.size() - 7) + "old\xFE.LDG");
}

struct TimeCase {
  std::uint32_t ticks;
  std::uint8_t hour, minute, second, hundredths;
};

TEST_F(DosFind, TimeOfDayFollowsTheBiosTickCount) {
  // A tick lasts 65536/1193182 s, about 54.9 ms, and hundredths are cut off, not rounded: 65543
  // ticks are 3599.976 s, which reads 59:59.97.
  const TimeCase cases[] = {
      {0, 0, 0, 0, 0},
      {18, 0, 0, 0, 98},           // 18 ticks are 0.988 s
      {65543, 0, 59, 59, 97},      // just short of an hour
      {786522, 12, 0, 0, 3},       // the first tick after noon
      {0x1800AF, 23, 59, 59, 79},  // the last tick of the day
  };
  for (const TimeCase& c : cases) {
    // Setting the counter itself makes the result independent of the host's clock.
    pc::PokeD(pc::kBiosDataSeg, pc::kBdaTickCount, c.ticks);
    const dos::Time t = dos::GetTime();
    EXPECT_EQ((std::array<int, 4>{t.hour, t.minute, t.second, t.hundredths}),
              (std::array<int, 4>{c.hour, c.minute, c.second, c.hundredths}))
        << c.ticks << " ticks";
  }
}

}  // namespace
