// Far memory: the far heap, segment blocks and their table, CA_FarRead and
// the byte streams.
#include "engine/farmem.h"

#include <gtest/gtest.h>

#include <numeric>

#include "slib_support.h"

namespace {

using slibtest::Bytes;
using slibtest::FatalOf;

// Runs the far heap, the segment table, the DOS reads and the byte streams for real and compares
// the block contents, file positions and error texts they leave. Put stores a file and OpenRead
// gives the handle that then feeds CA_FarRead or a ByteStream. The heap is shared state behind
// FarMem(), so a test that lowers its limit does so before its first allocation. FatalOf yields
// the message of an error that would end the program, which lets a test go on after it.
class FarMemTest : public slibtest::EngineFilesTest {};

// The values wrap after 255, so byte 256 is 0 again; a read displaced by less than 256 bytes still
// shows up.
Bytes Counting(std::size_t size) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes;
}

TEST_F(FarMemTest, FarHeapBlocksAreZeroedBoundedAndReleasedOnce) {
  const engine::FarPointer a = engine::farmalloc(100);
  ASSERT_FALSE(a.IsNull());
  EXPECT_EQ(a.off, 0);
  EXPECT_EQ(engine::FarRoom(a), 100u);
  // Room counts from the pointer to the block's end: 100 - 60 = 40, so asking for 41 bytes below
  // is one too many.
  EXPECT_EQ(engine::FarRoom(a + 60), 40u);
  for (std::uint8_t b : engine::FarBytes(a, 100)) EXPECT_EQ(b, 0);
  EXPECT_EQ(FatalOf([&] { engine::FarBytes(a + 60, 41); }), "Far pointer outside its block!");

  // One byte over a segment yields a null pointer, while a request for 0 bytes still yields a
  // block.
  EXPECT_TRUE(engine::farmalloc(engine::kFarSegmentBytes + 1).IsNull());
  EXPECT_FALSE(engine::farmalloc(0).IsNull());

  // Freeing a null pointer is accepted; a pointer into the middle of a block, or one already
  // freed, ends the program.
  engine::farfree(engine::FarPointer{});
  EXPECT_EQ(FatalOf([&] { engine::farfree(a + 1); }), "farfree(): Block not found!");
  engine::farfree(a);
  EXPECT_EQ(FatalOf([&] { engine::farfree(a); }), "farfree(): Block not found!");
  EXPECT_EQ(engine::FarRoom(a), 0u);
}

TEST_F(FarMemTest, FarHeapRunsOutAtItsLimit) {
  // 600 + 401 passes the limit by one byte and 600 + 400 meets it exactly. Freeing the first block
  // gives its 600 bytes back.
  engine::FarMem().limit = 1000;
  const engine::FarPointer a = engine::farmalloc(600);
  EXPECT_TRUE(engine::farmalloc(401).IsNull());
  const engine::FarPointer b = engine::farmalloc(400);
  EXPECT_FALSE(b.IsNull());
  engine::farfree(a);
  EXPECT_FALSE(engine::farmalloc(600).IsNull());
}

TEST_F(FarMemTest, OffsetArithmeticStaysInItsSegment) {
  // FFFEh + 3 is 10001h; only the low 16 bits are kept and no carry reaches the segment.
  const engine::FarPointer p{0x1234, 0xFFFE};
  EXPECT_EQ(p + 3, (engine::FarPointer{0x1234, 0x0001}));
}

TEST_F(FarMemTest, SegmentTableHoldsTwoHundredLiveBlocks) {
  std::vector<std::uint16_t> segments;
  for (std::size_t i = 0; i < engine::kMaxSegmentAllocations; ++i)
    segments.push_back(engine::fsegalloc(16));
  EXPECT_EQ(FatalOf([] { engine::fsegalloc(16); }), "fsegalloc(): Too many segment allocations.");

  // Freeing one entry of the full table makes room for exactly one new block.
  engine::farsegfree(segments[100]);
  const std::uint16_t again = engine::fsegalloc(4000);
  EXPECT_EQ(engine::FarRoom(engine::FarPointer{again, 0}), 4000u);
  // Later entries moved up, keeping their order; the new one comes last.
  std::vector<std::uint16_t> expected = segments;
  expected.erase(expected.begin() + 100);
  expected.push_back(again);
  EXPECT_EQ(engine::FarMem().segments, expected);

  EXPECT_EQ(FatalOf([] { engine::farsegfree(0x0001); }), "farsegfree(): Segment not found!");
  // The block is live, but it came from fsegalloc, so farfree does not find it.
  EXPECT_EQ(FatalOf([&] {
              engine::farfree(engine::FarPointer{again, 0});
            }),
            "farfree(): Block not found!");
}

TEST_F(FarMemTest, SegmentAllocationWithoutMemoryEndsTheProgram) {
  engine::FarMem().limit = 100;
  EXPECT_EQ(FatalOf([] { engine::fsegalloc(101); }), "fsegalloc(): Can't allocate memory!\n");
  // The failed allocation must leave no entry in the table.
  EXPECT_TRUE(engine::FarMem().segments.empty());
}

TEST_F(FarMemTest, FarReadTakesExactlyTheLengthInOneCall) {
  const Bytes content = Counting(0xFFFF);
  const std::uint16_t handle = OpenRead(Put("data.bin", content));
  const engine::FarPointer block = engine::farmalloc(0xFFFF);

  // A read of length 0 succeeds and leaves the file position at 0.
  EXPECT_TRUE(engine::CA_FarRead(handle, block, 0));
  EXPECT_EQ(pc::dos::Seek(handle, 0, pc::dos::Origin::Current).value, 0u);

  EXPECT_TRUE(engine::CA_FarRead(handle, block, 0xFFFF));
  const auto read = engine::FarBytes(block, 0xFFFF);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), content.begin()));

  // The length must fit 16 bits: FFFFh is the longest read, 10000h ends the program.
  EXPECT_EQ(FatalOf([&] { engine::CA_FarRead(handle, block, 0x10000); }),
            "CA_FarRead doesn't support 64K reads yet!");
}

TEST_F(FarMemTest, FarReadFailsShortOrOutsideTheBlock) {
  const std::uint16_t handle = OpenRead(Put("short.bin", Counting(10)));
  const engine::FarPointer block = engine::farmalloc(20);

  // Too long for the block: nothing is read.
  EXPECT_FALSE(engine::CA_FarRead(handle, block + 15, 6));
  // From offset 15 a block of 20 has 5 bytes left. The position still being 0 proves the check
  // comes before the read.
  EXPECT_EQ(pc::dos::Seek(handle, 0, pc::dos::Origin::Current).value, 0u);

  // Short: the bytes read stay.
  EXPECT_FALSE(engine::CA_FarRead(handle, block, 20));
  // The file gives 0 to 9; the other ten bytes are still the zeros from farmalloc.
  const Bytes expected = [] {
    Bytes b = Counting(10);
    b.resize(20, 0);
    return b;
  }();
  const auto got = engine::FarBytes(block, 20);
  EXPECT_EQ(Bytes(got.begin(), got.end()), expected);

  pc::dos::Close(handle);
  EXPECT_FALSE(engine::CA_FarRead(handle, block, 5));
  EXPECT_EQ(engine::FarMem().dos_error, pc::dos::kInvalidHandle);
}

TEST_F(FarMemTest, StreamsFetchAndWriteByteByByte) {
  engine::ByteStream file{OpenRead(Put("two.bin", Bytes{0xAB, 0xCD})), {}};
  const std::uint16_t from_file =
      engine::StreamKinds(engine::kStreamDosHandle, engine::kStreamFarMemory);
  EXPECT_EQ(engine::FetchPtr(file, from_file), 0xAB);
  EXPECT_EQ(engine::FetchPtr(file, from_file), 0xCD);
  // Past the end of the file a fetch returns 0, with no error.
  EXPECT_EQ(engine::FetchPtr(file, from_file), 0);

  const engine::FarPointer block = engine::farmalloc(2);
  engine::FarBytes(block, 2)[0] = 0x11;
  engine::FarBytes(block, 2)[1] = 0x22;
  engine::ByteStream memory{0, block};
  const std::uint16_t in_memory =
      engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamFarMemory);
  EXPECT_EQ(engine::FetchPtr(memory, in_memory), 0x11);
  EXPECT_EQ(engine::FetchPtr(memory, in_memory), 0x22);
  EXPECT_EQ(engine::FetchPtr(memory, in_memory), 0);
  // The third fetch returned 0 without moving the pointer past the block's end.
  EXPECT_EQ(memory.ptr, block + 2);

  // Two writes fill the block; unlike a fetch, a third access ends the program.
  engine::ByteStream out{0, block};
  engine::WritePtr(out, 0x33, in_memory);
  engine::WritePtr(out, 0x44, in_memory);
  EXPECT_EQ(engine::FarBytes(block, 2)[1], 0x44);
  EXPECT_EQ(FatalOf([&] { engine::WritePtr(out, 0x55, in_memory); }),
            "WritePtr(): Write outside the block!");
  EXPECT_EQ(FatalOf([&] {
              engine::WritePtr(
                  out, 0x55,
                  engine::StreamKinds(engine::kStreamFarMemory, engine::kStreamDosHandle));
            }),
            "WritePtr(): Unknown destination kind!");
  EXPECT_EQ(
      FatalOf([&] { engine::FetchPtr(out, engine::StreamKinds(0, engine::kStreamFarMemory)); }),
      "FetchPtr(): Unknown source kind!");
}

}  // namespace
