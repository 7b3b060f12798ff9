// Loading the sound files: missing and damaged files end the program with a
// message, and the files the build makes hold twelve sound chunks in order.
#include <gtest/gtest.h>

#include <functional>

#include "sound_fixture.h"

namespace soundtest {
namespace {

// Covers the sound loader from both ends: bad files must stop it with a set message, and the files
// the build makes must be well formed and play out. The damage cases start from one good pair of
// files, spoil it and run the whole start-up sequence. The built files are first cut into chunks
// and checked field by field, then loaded by the engine and played on each device in virtual time.
TEST_F(SoundTest, MissingFilesEndTheProgram) {
  EXPECT_EQ(FatalOf(engine::SD_OpenAudio), "Can't open AUDIOHED.ZDL!");
  // With a good header in place, the next call gets as far as the data file, so the second message
  // can be told from the first.
  WriteFile("AUDIOHED.ZDL", Pack(DefaultChunks()).header);
  EXPECT_EQ(FatalOf(engine::SD_OpenAudio), "Can't open AUDIOT.ZDL!");
}

TEST_F(SoundTest, DamagedFilesEndTheProgramWithoutReadingPastThem) {
  struct Case {
    const char* what;
    std::function<void(Files&)> damage;
    int device;
    std::string message;
  };
  // Where chunk 2 starts, taken from the low 16 bits of the third offset, which is enough while
  // the default chunks stay under 64 KiB.
  const std::uint32_t chunk2 = [] {
    const Files f = Pack(DefaultChunks());
    return static_cast<std::uint32_t>(f.header[8] | f.header[9] << 8);
  }();
  // Chunk i runs from offset i to offset i + 1, so twelve chunks need thirteen offsets and 12 x 4
  // header bytes are one short. For the same reason a bad offset 3 is reported against chunk 2,
  // and a bad offset 12 against chunk 11.
  const Case cases[] = {
      {"header too short", [](Files& f) { f.header.resize(12 * 4); }, 1,
       "AUDIOHED.ZDL is too short!"},
      {"offsets go backwards", [chunk2](Files& f) { SetOffset(f.header, 3, chunk2 - 1); }, 1,
       "AUDIOHED.ZDL - Bad offset for sound chunk 2!"},
      {"offset past the end",
       [](Files& f) { SetOffset(f.header, 12, static_cast<std::uint32_t>(f.data.size() + 1)); }, 2,
       "AUDIOHED.ZDL - Bad offset for sound chunk 11!"},
      {"chunk over 64 KiB",
       [](Files& f) {
         std::vector<Bytes> chunks = DefaultChunks();
         chunks[0] = SpeakerChunk(1, Bytes(65536, 9));
         f = Pack(chunks);
       },
       1, "CA_FarRead doesn't support 64K reads yet!"},
      {"header over 64 KiB", [](Files& f) { f.header.resize(65536); }, 1,
       "CA_FarRead doesn't support 64K reads yet!"},
      {"speaker step outside the divisor table",
       [](Files& f) {
         std::vector<Bytes> chunks = DefaultChunks();
         // The bad step sits between valid ones, so checking only the first or last step would
         // miss it.
         chunks[2] = SpeakerChunk(1, {10, 255, 0});
         f = Pack(chunks);
       },
       1, "AUDIOT.ZDL - Sound chunk 2 is damaged!"},
      {"length longer than the chunk",
       [](Files& f) {
         std::vector<Bytes> chunks = DefaultChunks();
         // The length field says 4 while only three data bytes follow.
         chunks[3] = SpeakerChunk(1, {5, 5, 0}, 4);
         f = Pack(chunks);
       },
       1, "AUDIOT.ZDL - Sound chunk 3 is damaged!"},
      {"FM chunk shorter than its header",
       [](Files& f) {
         std::vector<Bytes> chunks = DefaultChunks();
         // A speaker chunk with two data bytes, put where an FM chunk belongs, is too short for
         // the FM header. Device 2 is selected so that loading reaches it.
         chunks[engine::kFirstAdLibChunk] = SpeakerChunk(1, {5, 0});
         f = Pack(chunks);
       },
       2, "AUDIOT.ZDL - Sound chunk 6 is damaged!"},
  };
  for (const Case& c : cases) {
    PowerOn(pc::Config{});
    Files files = Pack(DefaultChunks());
    c.damage(files);
    WriteSoundFiles(files);
    // The cases fail at different stages, some at the header and others only when a chunk is
    // loaded, so the whole sequence runs under one FatalOf.
    EXPECT_EQ(FatalOf([&c] {
                engine::SD_OpenAudio();
                engine::SD_Init();
                engine::SD_SelectDevice(c.device);
                engine::SD_LoadSounds();
              }),
              c.message)
        << c.what;
    // The fatal leaves the sequence midway, so the files are closed here before the next case
    // writes new ones.
    engine::SD_CloseAudio();
  }
}

// --- The files the build makes ------------------------------------------------

struct BuiltChunk {
  Bytes bytes;
  std::uint32_t Length() const {
    // The top byte is widened to unsigned first, since shifting it as an int could run into the
    // sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }
  std::uint16_t Priority() const { return static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8); }
};

// Returns no chunks if the offsets don't cover the data file; the caller's check of the count then
// stops the test.
std::vector<BuiltChunk> ReadBuiltChunks(const std::filesystem::path& dir) {
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const Bytes header = read(dir / "AUDIOHED.ZDL");
  const Bytes data = read(dir / "AUDIOT.ZDL");
  EXPECT_EQ(header.size(), (engine::kSoundChunks + 1) * 4u);
  std::vector<std::uint32_t> offsets;
  for (std::size_t i = 0; i + 4 <= header.size(); i += 4) {
    offsets.push_back(header[i] | header[i + 1] << 8 | header[i + 2] << 16 |
                      static_cast<std::uint32_t>(header[i + 3]) << 24);
  }
  std::vector<BuiltChunk> chunks;
  // Checked before any cutting, because the last offset serves as the end of the last chunk.
  if (offsets.size() != engine::kSoundChunks + 1 || offsets.back() != data.size()) {
    ADD_FAILURE() << "the offsets do not cover AUDIOT.ZDL";
    return chunks;
  }
  for (int i = 0; i < engine::kSoundChunks; ++i) {
    EXPECT_LE(offsets[i], offsets[i + 1]);
    chunks.push_back(BuiltChunk{Bytes(data.begin() + offsets[i], data.begin() + offsets[i + 1])});
  }
  return chunks;
}

TEST_F(SoundTest, BuiltSoundFilesHoldTwelveWellFormedChunks) {
  const std::filesystem::path built =
      std::filesystem::path(VISTREL_BINARY_DIR) / "share/games/zandole";
  ASSERT_TRUE(std::filesystem::exists(built / "AUDIOT.ZDL")) << "build the sound_files target";
  const std::vector<BuiltChunk> chunks = ReadBuiltChunks(built);
  ASSERT_EQ(chunks.size(), std::size_t{engine::kSoundChunks});

  for (int i = 0; i < engine::kSoundChunks; ++i) {
    const BuiltChunk& c = chunks[i];
    const bool adlib = i >= engine::kFirstAdLibChunk;
    const std::size_t data = adlib ? engine::kAdLibDataField : engine::kSpeakerDataField;
    // Requires at least one data byte, so that back() below reads data and not the header.
    ASSERT_GE(c.bytes.size(), data + 1) << "chunk " << i;
    // The length counts the data alone, without the header in front of it.
    EXPECT_EQ(c.Length(), c.bytes.size() - data) << "chunk " << i;
    EXPECT_EQ(c.bytes.back(), 0) << "chunk " << i << " ends in silence";
    // The FM chunks repeat the speaker's effects in the same order, so with six a device chunk 8
    // is held against chunk 2.
    EXPECT_EQ(c.Priority(), chunks[i % engine::kSoundsPerDevice].Priority())
        << "both versions of effect " << i % engine::kSoundsPerDevice;
    if (adlib) {
      EXPECT_TRUE(c.bytes[engine::kAdLibInstrumentField + 6] != 0 ||
                  c.bytes[engine::kAdLibInstrumentField + 7] != 0)
          << "chunk " << i;
      // The FM chip's block number has three bits, so 7 is the highest.
      EXPECT_LE(c.bytes[engine::kAdLibBlockField], 7) << "chunk " << i;
    } else {
      for (std::size_t s = data; s < c.bytes.size(); ++s) {
        // 255 is the step the loader rejects as damage in the test above.
        EXPECT_NE(c.bytes[s], 255) << "chunk " << i << " step " << s - data;
      }
    }
  }
  constexpr int kPlaced = 1, kScored = 3, kLanded = 5;
  // Comparing the speaker chunks is enough, since the loop has tied each FM version to the same
  // priority.
  EXPECT_GT(chunks[kLanded].Priority(), chunks[kPlaced].Priority());
  EXPECT_GE(chunks[kScored].Priority(), chunks[kLanded].Priority());
}

TEST_F(SoundTest, BuiltSoundsPlayToTheirEndOnBothDevices) {
  const std::filesystem::path built =
      std::filesystem::path(VISTREL_BINARY_DIR) / "share/games/zandole";
  ASSERT_TRUE(std::filesystem::exists(built / "AUDIOT.ZDL")) << "build the sound_files target";
  for (const char* name : {"AUDIOHED.ZDL", "AUDIOT.ZDL"}) {
    // Copied once, ahead of the device loop, as copy_file throws when the target exists.
    std::filesystem::copy_file(built / name, name);
  }
  for (int device : {engine::kSoundSpeaker, engine::kSoundAdLib}) {
    PowerOn(pc::Config{});
    engine::SD_OpenAudio();
    engine::SD_Init();
    ASSERT_EQ(engine::SD_SelectDevice(device), 1);
    engine::SD_LoadSounds();
    for (int sound = 0; sound < engine::kSoundsPerDevice; ++sound) {
      engine::SD_PlaySound(sound);
      EXPECT_EQ(engine::Sound().current_sound, sound);
      // Three seconds of virtual time, within which each sound must have ended.
      pc::AdvanceVirtualTime(pc::Now() + 3 * pc::kTimerClockHz);
      pc::SafePoint();
      // A priority of 0 shows that the sound is over; the speaker's data bit and the key-on bit of
      // the first FM channel must then be off, or a tone would hang.
      EXPECT_EQ(engine::Sound().current_priority, 0) << "device " << device << " sound " << sound;
      EXPECT_EQ(pc::Machine().speaker.value & 0x02, 0);
      EXPECT_EQ(pc::Machine().fm.reg[0xB0] & 0x20, 0);
    }
    engine::SD_Close();
    engine::SD_CloseAudio();
  }
}

}  // namespace
}  // namespace soundtest
