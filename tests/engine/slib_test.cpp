// The picture library loader: names, versions, compression types, the
// caller's block, the progress hook, and damaged libraries.
#include "engine/slib.h"

#include <gtest/gtest.h>

#include "slib_support.h"
#include "tools/slib/slibpack.h"

namespace {

using slibtest::Bytes;
using slibtest::FatalOf;

// Builds small libraries with the packer, writes them to the scratch directory and loads them
// through LoadSLIBFile. The failure tests pack a sound library, overwrite single fields through
// Poke32, RecordAt and ChunkAt, and then expect either a null pointer or a fatal message, which
// the fixture turns into an exception. Far memory in use is checked after loads, so Load frees
// what it gets once the bytes are copied out.
constexpr std::size_t kRecordOffset = 16;
constexpr std::size_t kRecordStored = 20;
constexpr std::size_t kRecordExpanded = 24;

// Stores the value low byte first, as the library's fields are. There is no bounds check, so at +
// 3 must lie inside the file.
void Poke32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The directory follows an 8-byte file header and has 30 bytes an entry, so record 1 starts at 38.
std::size_t RecordAt(std::size_t i) { return 8 + 30 * i; }

// Where entry i's chunk starts in a packed library.
std::size_t ChunkAt(const Bytes& file, std::size_t i) {
  const std::size_t count = file[6] | file[7] << 8;
  std::uint32_t offset = 0;
  // Starts from the highest byte, because the offset is stored low byte first.
  for (int k = 3; k >= 0; --k) offset = offset << 8 | file[RecordAt(i) + kRecordOffset + k];
  // Offsets count from the end of the directory, not from the start of the file: with two entries,
  // offset 0 means byte 68.
  return 8 + 30 * count + offset;
}

class SlibTest : public slibtest::EngineFilesTest {
 protected:
  std::string Library(const std::vector<slib::Entry>& entries, std::uint16_t version = 2) {
    return Put("ZNDLGFX.LIB", slib::PackLibrary(entries, version));
  }
  std::string Library(const Bytes& file) { return Put("ZNDLGFX.LIB", file); }

  // Copies the whole block out, so the result stays usable after farfree.
  static Bytes Loaded(engine::FarPointer p) {
    const auto bytes = engine::FarBytes(p, engine::FarRoom(p));
    return {bytes.begin(), bytes.end()};
  }

  // The entry's bytes, or "null" when the loader returned null.
  static std::string Load(const std::string& path, std::string_view name) {
    const engine::FarPointer p = engine::LoadSLIBFile(path, name);
    if (p.IsNull()) return "null";
    const Bytes bytes = Loaded(p);
    engine::farfree(p);
    return {bytes.begin(), bytes.end()};
  }
};

// Takes a literal without its terminating zero, so Text("SL") is exactly two bytes.
Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(SlibTest, FindsNamesRegardlessOfCaseAndTakesTheLastOfEqualNames) {
  const std::string lib = Library({{"E_BACK.PIC", Text("back"), slib::kLzhuf},
                                   {"E_NUMS.PIC", Text("first"), slib::kStored},
                                   {"C_BACK.PIC", Text("cga"), slib::kStored},
                                   {"e_nums.pic", Text("second"), slib::kLzhuf}});
  EXPECT_EQ(Load(lib, "e_back.pic"), "back");
  EXPECT_EQ(Load(lib, "E_Back.Pic"), "back");
  EXPECT_EQ(Load(lib, "E_NUMS.PIC"), "second");
  EXPECT_EQ(Load(lib, "C_BACK.PIC"), "cga");
  // A name must match in full: neither a shorter nor a longer one finds E_BACK.PIC.
  EXPECT_EQ(Load(lib, "E_BACK"), "null");
  EXPECT_EQ(Load(lib, "E_BACK.PICX"), "null");
  // Each call closes the library again.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Load(lib, "C_BACK.PIC"), "cga") << i;
  // Load has freed each returned block, so anything still in use would be the loader's own working
  // memory.
  EXPECT_EQ(engine::FarMem().used, 0u);
}

TEST_F(SlibTest, EntriesComeBackByteForByte) {
  const Bytes mixed = slibtest::MixedData(64000);
  // 0xFFFF bytes is the largest entry that loads; one byte more ends the program, as the damaged
  // library cases show.
  const Bytes full = slibtest::MixedData(0xFFFF, 5);
  struct Case {
    const char* what;
    Bytes data;
    std::uint16_t compression;
  };
  const Case cases[] = {
      {"stored, a whole 64 KiB read", full, slib::kStored},
      {"compressed picture", mixed, slib::kLzhuf},
      {"compressed, a whole segment", full, slib::kLzhuf},
      {"stored, empty", {}, slib::kStored},
      {"compressed, empty", {}, slib::kLzhuf},
  };
  for (const std::uint16_t version : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{2}}) {
    for (const Case& c : cases) {
      // The entry under test comes second, so its record and its chunk are found only if the
      // loader steps over X correctly.
      const std::string lib = Library(
          {{"X", Text("x"), slib::kStored}, {"E_BLOCKS.PIC", c.data, c.compression}}, version);
      const engine::FarPointer p = engine::LoadSLIBFile(lib, "E_BLOCKS.PIC");
      ASSERT_FALSE(p.IsNull()) << c.what;
      // The block has exactly the entry's size. An empty entry still gives a pointer that isn't
      // null, with no room behind it.
      EXPECT_EQ(engine::FarRoom(p), c.data.size()) << c.what;
      EXPECT_EQ(Loaded(p), c.data) << c.what << ", version " << version;
      engine::farfree(p);
    }
  }
}

TEST_F(SlibTest, LoadsIntoTheCallersBlockWhenItFits) {
  const Bytes data = slibtest::MixedData(100);
  const std::string lib = Library({{"E_HANDS.PIC", data, slib::kLzhuf}});
  const engine::FarPointer block = engine::farmalloc(200);
  // The fill makes any write outside the entry's 100 bytes show up in the comparison.
  std::ranges::fill(engine::FarBytes(block, 200), 0xEE);

  EXPECT_EQ(engine::LoadSLIBFile(lib, "E_HANDS.PIC", block + 50), block + 50);
  Bytes expected(200, 0xEE);
  std::copy(data.begin(), data.end(), expected.begin() + 50);
  EXPECT_EQ(Loaded(block), expected);

  // From offset 101 only 99 of the 200 bytes remain, one too few for the entry. The load gives
  // null and must leave the block as it was.
  EXPECT_TRUE(engine::LoadSLIBFile(lib, "E_HANDS.PIC", block + 101).IsNull());
  EXPECT_EQ(Loaded(block), expected);
  EXPECT_EQ(engine::FarMem().used, 200u);
}

TEST_F(SlibTest, ProgressHookRunsOncePerStartedKilobyte) {
  struct Call {
    std::uint32_t expanded, produced;
  };
  // Static, so that the lambda can reach it without a capture.
  static std::vector<Call> calls;
  engine::Lzhuf().ExpandProgressHook = [](std::uint32_t expanded, std::uint32_t produced) {
    calls.push_back({expanded, produced});
  };
  struct Case {
    std::uint32_t size;
    std::size_t calls;
  };
  for (const Case c : {Case{0, 0}, Case{1024, 1}, Case{1025, 2}, Case{3000, 3}}) {
    calls.clear();
    const std::string lib = Library({{"E_SOUND.PIC", slibtest::MixedData(c.size), slib::kLzhuf}});
    engine::farfree(engine::LoadSLIBFile(lib, "E_SOUND.PIC"));
    ASSERT_EQ(calls.size(), c.calls) << c.size;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].expanded, c.size);
      // Call i comes once the output has passed 1024 x i bytes. A match is written whole, so the
      // count may overshoot by up to kLzMaxMatch: the second call reports at least 1025 bytes.
      EXPECT_GT(calls[i].produced, 1024 * i);
      EXPECT_LE(calls[i].produced, 1024 * i + engine::kLzMaxMatch);
    }
  }
  // Stored entries aren't expanded, so the hook must stay silent even for 3000 bytes.
  calls.clear();
  engine::farfree(engine::LoadSLIBFile(Library({{"S", Bytes(3000, 1), slib::kStored}}), "S"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(SlibTest, UnreadableLibrariesGiveNullWithoutMessage) {
  const std::vector<slib::Entry> entries = {{"A", Text("aaaa"), slib::kStored},
                                            {"B", Text("bbbbbbbbbb"), slib::kStored}};
  const Bytes good = slib::PackLibrary(entries);
  struct Case {
    const char* what;
    Bytes file;
    const char* name = "B";
  };
  std::vector<Case> cases;
  cases.push_back({"no SLIB id", [&] {
                     Bytes f = good;
                     f[3] = 'X';
                     return f;
                   }()});
  cases.push_back({"shorter than the id", Text("SL")});
  cases.push_back({"no entries", slib::PackLibrary({})});
  // Ends 10 bytes into the second record, at byte 48, so the directory can't be read in full.
  cases.push_back({"directory cut short", Bytes(good.begin(), good.begin() + RecordAt(1) + 10)});
  // An offset with the top bit set gives null, while one that is merely past the end, such as
  // 100000 in the next test, is fatal.
  cases.push_back({"offset beyond any seek", [&] {
                     Bytes f = good;
                     Poke32(f, RecordAt(1) + kRecordOffset, 0x80000000u);
                     return f;
                   }()});
  // The stored size includes the chunk's 10-byte header. B holds 10 bytes at the end of the file,
  // so a payload of 11 runs one byte past it. The expanded size is raised too, to keep the two
  // sizes consistent.
  cases.push_back({"stored chunk past the end of the file", [&] {
                     Bytes f = good;
                     Poke32(f, RecordAt(1) + kRecordStored, 10 + 11);
                     Poke32(f, RecordAt(1) + kRecordExpanded, 11);
                     return f;
                   }()});
  cases.push_back({"stored payload longer than the entry",
                   [&] {
                     Bytes f = good;
                     // Entry A has four stored bytes, one more than the three its record now
                     // allows.
                     Poke32(f, RecordAt(0) + kRecordExpanded, 3);
                     return f;
                   }(),
                   "A"});

  for (const Case& c : cases) {
    const std::string lib = Library(c.file);
    std::string result;
    // If a fatal did occur, result would stay empty and the next check would fail as well.
    EXPECT_EQ(FatalOf([&] { result = Load(lib, c.name); }), "") << c.what;
    EXPECT_EQ(result, "null") << c.what;
    EXPECT_EQ(engine::FarMem().used, 0u) << c.what;
  }
  EXPECT_EQ(Load((dir_ / "MISSING.LIB").string(), "B"), "null");
}

TEST_F(SlibTest, DamagedLibrariesEndTheProgramWithTheirMessage) {
  const std::vector<slib::Entry> entries = {{"A", Text("aaaa"), slib::kStored},
                                            {"B", slibtest::MixedData(100), slib::kLzhuf}};
  const Bytes good = slib::PackLibrary(entries);
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
  };
  std::vector<Case> cases;
  cases.push_back({"version 3", slib::PackLibrary(entries, 3), "Unsupported file ver 3"});
  // Five bytes: the id is whole, but the version is cut after its low byte.
  cases.push_back({"no version and count", Text("SLIB\x02"), "read error in LoadSLIBFile()\n\a"});
  cases.push_back({"chunk beyond the end of the file",
                   [&] {
                     Bytes f = good;
                     Poke32(f, RecordAt(1) + kRecordOffset, 100000);
                     return f;
                   }(),
                   "LIB File - Unable to read Header!"});
  cases.push_back({"chunk id",
                   [&] {
                     Bytes f = good;
                     f[ChunkAt(f, 1) + 3] = 'X';
                     return f;
                   }(),
                   "LIB File - BAD HeaderID!"});
  cases.push_back({"compression 1",
                   [&] {
                     Bytes f = good;
                     f[ChunkAt(f, 1) + 8] = 1;
                     return f;
                   }(),
                   "Unknown Chunk.Compression Type!"});
  cases.push_back({"expanded size over 64 KiB",
                   [&] {
                     Bytes f = good;
                     Poke32(f, RecordAt(1) + kRecordExpanded, 0x10000);
                     return f;
                   }(),
                   "LIB File - Entry too large!"});
  cases.push_back({"stored payload of 64 KiB",
                   [&] {
                     Bytes f = good;
                     // Marks the chunk as stored, so that the payload of 0x10000 bytes is read
                     // directly. The expanded size is still 100, yet the 64K message is expected
                     // rather than null, so the read limit is checked before the sizes are
                     // compared.
                     f[ChunkAt(f, 1) + 8] = 0;
                     Poke32(f, RecordAt(1) + kRecordStored, 10 + 0x10000);
                     return f;
                   }(),
                   "CA_FarRead doesn't support 64K reads yet!"});

  for (const Case& c : cases) {
    const std::string lib = Library(c.file);
    EXPECT_EQ(FatalOf([&] { engine::LoadSLIBFile(lib, "B"); }), c.message) << c.what;
    // The loader must give back its memory before it reports the fatal, since the exception leaves
    // no later chance.
    EXPECT_EQ(engine::FarMem().used, 0u) << c.what;
  }

  // Entry B expands to 100 bytes, so the heap is one byte too small. The full limit is restored
  // before the loads that follow.
  engine::FarMem().limit = 99;
  const std::string lib = Library(good);
  EXPECT_EQ(FatalOf([&] { engine::LoadSLIBFile(lib, "B"); }), "Not enough allocate memory!\n");
  engine::FarMem().limit = engine::kFarHeapBytes;
  // The library was closed on every way out.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Load(lib, "A"), "aaaa") << i;
}

TEST_F(SlibTest, CompressedChunkRunningPastTheFileReadsZeroBits) {
  const Bytes data = slibtest::MixedData(2000);
  Bytes file = slib::PackLibrary(std::vector<slib::Entry>{{"B", data, slib::kLzhuf}});
  // With a single entry, everything from its chunk to the end of the file belongs to it, header
  // included.
  const std::uint32_t stored = static_cast<std::uint32_t>(file.size() - ChunkAt(file, 0));
  // Claims 5000 bytes that aren't in the file. The entry must still come out right, because the
  // expanded size decides where the output stops.
  Poke32(file, RecordAt(0) + kRecordStored, stored + 5000);
  const std::string lib = Library(file);
  EXPECT_EQ(Load(lib, "B"), std::string(data.begin(), data.end()));
  // A last match past the entry's size is cut there.
  Poke32(file, RecordAt(0) + kRecordExpanded, 1999);
  EXPECT_EQ(Load(Library(file), "B"), std::string(data.begin(), data.end() - 1));
}

}  // namespace
