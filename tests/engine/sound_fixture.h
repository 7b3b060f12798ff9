// A fresh machine with the sound manager's state cleared, engine fatals turned
// into exceptions, and sound files of the test's own making in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/fatal.h"
#include "engine/modules.h"
#include "engine/sound.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace soundtest {

// Carries the message of an engine fatal up to the test. FatalOf catches exactly this type, so
// other exceptions pass through it.
struct Fatal {
  std::string message;
};

// Leaves by exception, so the engine code after the fatal call does not run and the test keeps
// control.
inline void ThrowFatal(const std::string& message) { throw Fatal{message}; }

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes, least significant first: 0x1234 with 2 appends 0x34, 0x12.
// `bytes` may be at most 4, since shifting a 32-bit value by 32 or more is undefined.
inline void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// A speaker chunk; `length` overrides the step count written into it.
inline Bytes SpeakerChunk(std::uint16_t priority, const Bytes& steps, long length = -1) {
  Bytes chunk;
  // A negative length means the real step count. Another value lets the count disagree with the
  // steps that follow.
  PutLe(chunk,
        length < 0 ? static_cast<std::uint32_t>(steps.size()) : static_cast<std::uint32_t>(length),
        4);
  PutLe(chunk, priority, 2);
  chunk.insert(chunk.end(), steps.begin(), steps.end());
  return chunk;
}

// Ten values are given and the other six become zero. Bytes 6 and 7 matter to the bad instrument
// test, which zeroes them.
inline constexpr std::array<std::uint8_t, 16> kTestInstrument{0x21, 0x31, 0x12, 0x03, 0xF2,
                                                              0xE3, 0x45, 0x56, 0x01, 0x02};

// The layout is count (4 bytes), priority (2), instrument (16) and block (1), so the steps begin
// at offset 23. The count covers the steps alone.
inline Bytes AdLibChunk(std::uint16_t priority, const Bytes& steps, std::uint8_t block = 5,
                        const std::array<std::uint8_t, 16>& instrument = kTestInstrument) {
  Bytes chunk;
  PutLe(chunk, static_cast<std::uint32_t>(steps.size()), 4);
  PutLe(chunk, priority, 2);
  chunk.insert(chunk.end(), instrument.begin(), instrument.end());
  chunk.push_back(block);
  chunk.insert(chunk.end(), steps.begin(), steps.end());
  return chunk;
}

// Twelve chunks: sound i plays 2 + i steps of tone 20 + i at priority 10 * i.
inline std::vector<Bytes> DefaultChunks() {
  std::vector<Bytes> chunks;
  for (int i = 0; i < engine::kSoundsPerDevice; ++i) {
    Bytes steps(static_cast<std::size_t>(2 + i), static_cast<std::uint8_t>(20 + i));
    // The last step becomes the closing zero, so sound 0 is {20, 0} and sound 1 is {21, 21, 0}.
    steps.back() = 0;
    chunks.push_back(SpeakerChunk(static_cast<std::uint16_t>(10 * i), steps));
  }
  // These must follow the speaker chunks, because the tests reach them as kFirstAdLibChunk + i.
  for (int i = 0; i < engine::kSoundsPerDevice; ++i) {
    Bytes steps(static_cast<std::size_t>(2 + i), static_cast<std::uint8_t>(0x80 + i));
    steps.back() = 0;
    chunks.push_back(AdLibChunk(static_cast<std::uint16_t>(10 * i), steps));
  }
  return chunks;
}

struct Files {
  Bytes header;
  Bytes data;
};

// Builds the header as one running offset per chunk plus a closing one. Chunks of 8 and 9 bytes
// give 0, 8, 17, so a chunk's size is the difference between neighbouring offsets.
inline Files Pack(const std::vector<Bytes>& chunks) {
  Files files;
  for (const Bytes& chunk : chunks) {
    PutLe(files.header, static_cast<std::uint32_t>(files.data.size()), 4);
    files.data.insert(files.data.end(), chunk.begin(), chunk.end());
  }
  PutLe(files.header, static_cast<std::uint32_t>(files.data.size()), 4);
  return files;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Overwrites one little-endian entry in place. The header must already hold index * 4 + 4 bytes,
// as nothing checks the range.
inline void SetOffset(Bytes& header, int index, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    header[static_cast<std::size_t>(index * 4 + i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    PowerOn(pc::Config{});
  }

  void TearDown() override { engine::ResetModules(); }

  // Tests call this again in mid-test for a different machine. The handler goes in last, which
  // also undoes a handler the test had set itself.
  void PowerOn(const pc::Config& config) {
    pc::Reset(config);
    engine::ResetModules();
    engine::SetFatalHandler(ThrowFatal);
  }

  void WriteSoundFiles(const Files& files) {
    dir_.Put("AUDIOHED.ZDL", files.header);
    dir_.Put("AUDIOT.ZDL", files.data);
  }

  // Opens the files, starts the manager and loads the device's set, as the game does.
  void StartWith(int device, const std::vector<Bytes>& chunks = DefaultChunks()) {
    WriteSoundFiles(Pack(chunks));
    engine::SD_OpenAudio();
    engine::SD_Init();
    // The device is chosen before loading because the load follows the selected device. A failed
    // ASSERT leaves only this helper, without loading, and the test body carries on.
    ASSERT_EQ(engine::SD_SelectDevice(device), 1);
    engine::SD_LoadSounds();
  }

  // Delivers exactly the next `count` timer interrupts.
  static void Interrupts(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // next_timer is read afresh on each pass, so the clock stops at one interrupt at a time and
      // SafePoint can deliver it before the next falls due.
      pc::AdvanceVirtualTime(pc::Machine().next_timer);
      pc::SafePoint();
    }
  }

  // The placeholder text makes a missing fatal show up as a readable mismatch in EXPECT_EQ.
  static std::string FatalOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const Fatal& fatal) {
      return fatal.message;
    }
    return "(no fatal error)";
  }

 private:
  testsupport::TempDir dir_{"sound-test"};
};

}  // namespace soundtest
