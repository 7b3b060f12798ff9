// Far memory: the far heap, segment blocks and their table, CA_FarRead and
// the byte streams.
#include "engine/farmem.h"

#include <gtest/gtest.h>

#include <numeric>

#include "slib_support.h"

namespace {

using slibtest::Bytes;
using slibtest::FatalOf;

class FarMemTest : public slibtest::EngineFilesTest {};

Bytes Counting(std::size_t size) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes;
}

TEST_F(FarMemTest, FarHeapBlocksAreZeroedBoundedAndReleasedOnce) {
  const FarPointer a = farmalloc(100);
  ASSERT_FALSE(a.IsNull());
  EXPECT_EQ(a.off, 0);
  EXPECT_EQ(FarRoom(a), 100u);
  EXPECT_EQ(FarRoom(a + 60), 40u);
  for (std::uint8_t b : FarBytes(a, 100)) EXPECT_EQ(b, 0);
  EXPECT_EQ(FatalOf([&] { FarBytes(a + 60, 41); }), "Far pointer outside its block!");

  EXPECT_TRUE(farmalloc(kFarSegmentBytes + 1).IsNull());
  EXPECT_FALSE(farmalloc(0).IsNull());

  farfree(FarPointer{});
  EXPECT_EQ(FatalOf([&] { farfree(a + 1); }), "farfree(): Block not found!");
  farfree(a);
  EXPECT_EQ(FatalOf([&] { farfree(a); }), "farfree(): Block not found!");
  EXPECT_EQ(FarRoom(a), 0u);
}

TEST_F(FarMemTest, FarHeapRunsOutAtItsLimit) {
  FarMem().limit = 1000;
  const FarPointer a = farmalloc(600);
  EXPECT_TRUE(farmalloc(401).IsNull());
  const FarPointer b = farmalloc(400);
  EXPECT_FALSE(b.IsNull());
  farfree(a);
  EXPECT_FALSE(farmalloc(600).IsNull());
}

TEST_F(FarMemTest, OffsetArithmeticStaysInItsSegment) {
  const FarPointer p{0x1234, 0xFFFE};
  EXPECT_EQ(p + 3, (FarPointer{0x1234, 0x0001}));
}

TEST_F(FarMemTest, SegmentTableHoldsTwoHundredLiveBlocks) {
  std::vector<std::uint16_t> segments;
  for (std::size_t i = 0; i < kMaxSegmentAllocations; ++i) segments.push_back(fsegalloc(16));
  EXPECT_EQ(FatalOf([] { fsegalloc(16); }), "fsegalloc(): Too many segment allocations.");

  farsegfree(segments[100]);
  const std::uint16_t again = fsegalloc(4000);
  EXPECT_EQ(FarRoom(FarPointer{again, 0}), 4000u);
  // Later entries moved up, keeping their order; the new one comes last.
  std::vector<std::uint16_t> expected = segments;
  expected.erase(expected.begin() + 100);
  expected.push_back(again);
  EXPECT_EQ(FarMem().segments, expected);

  EXPECT_EQ(FatalOf([] { farsegfree(0x0001); }), "farsegfree(): Segment not found!");
  EXPECT_EQ(FatalOf([&] { farfree(FarPointer{again, 0}); }), "farfree(): Block not found!");
}

TEST_F(FarMemTest, SegmentAllocationWithoutMemoryEndsTheProgram) {
  FarMem().limit = 100;
  EXPECT_EQ(FatalOf([] { fsegalloc(101); }), "fsegalloc(): Can't allocate memory!\n");
  EXPECT_TRUE(FarMem().segments.empty());
}

TEST_F(FarMemTest, FarReadTakesExactlyTheLengthInOneCall) {
  const Bytes content = Counting(0xFFFF);
  const std::uint16_t handle = OpenRead(Put("data.bin", content));
  const FarPointer block = farmalloc(0xFFFF);

  EXPECT_TRUE(CA_FarRead(handle, block, 0));
  EXPECT_EQ(pc::dos::Seek(handle, 0, pc::dos::Origin::Current).value, 0u);

  EXPECT_TRUE(CA_FarRead(handle, block, 0xFFFF));
  const auto read = FarBytes(block, 0xFFFF);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), content.begin()));

  EXPECT_EQ(FatalOf([&] { CA_FarRead(handle, block, 0x10000); }),
            "CA_FarRead doesn't support 64K reads yet!");
}

TEST_F(FarMemTest, FarReadFailsShortOrOutsideTheBlock) {
  const std::uint16_t handle = OpenRead(Put("short.bin", Counting(10)));
  const FarPointer block = farmalloc(20);

  // Too long for the block: nothing is read.
  EXPECT_FALSE(CA_FarRead(handle, block + 15, 6));
  EXPECT_EQ(pc::dos::Seek(handle, 0, pc::dos::Origin::Current).value, 0u);

  // Short: the bytes read stay.
  EXPECT_FALSE(CA_FarRead(handle, block, 20));
  const Bytes expected = [] {
    Bytes b = Counting(10);
    b.resize(20, 0);
    return b;
  }();
  const auto got = FarBytes(block, 20);
  EXPECT_EQ(Bytes(got.begin(), got.end()), expected);

  pc::dos::Close(handle);
  EXPECT_FALSE(CA_FarRead(handle, block, 5));
  EXPECT_EQ(FarMem().dos_error, pc::dos::kInvalidHandle);
}

TEST_F(FarMemTest, StreamsFetchAndWriteByteByByte) {
  ByteStream file{OpenRead(Put("two.bin", Bytes{0xAB, 0xCD})), {}};
  const std::uint16_t from_file = StreamKinds(kStreamDosHandle, kStreamFarMemory);
  EXPECT_EQ(FetchPtr(file, from_file), 0xAB);
  EXPECT_EQ(FetchPtr(file, from_file), 0xCD);
  EXPECT_EQ(FetchPtr(file, from_file), 0);

  const FarPointer block = farmalloc(2);
  FarBytes(block, 2)[0] = 0x11;
  FarBytes(block, 2)[1] = 0x22;
  ByteStream memory{0, block};
  const std::uint16_t in_memory = StreamKinds(kStreamFarMemory, kStreamFarMemory);
  EXPECT_EQ(FetchPtr(memory, in_memory), 0x11);
  EXPECT_EQ(FetchPtr(memory, in_memory), 0x22);
  EXPECT_EQ(FetchPtr(memory, in_memory), 0);
  EXPECT_EQ(memory.ptr, block + 2);

  ByteStream out{0, block};
  WritePtr(out, 0x33, in_memory);
  WritePtr(out, 0x44, in_memory);
  EXPECT_EQ(FarBytes(block, 2)[1], 0x44);
  EXPECT_EQ(FatalOf([&] { WritePtr(out, 0x55, in_memory); }),
            "WritePtr(): Write outside the block!");
  EXPECT_EQ(FatalOf([&] { WritePtr(out, 0x55, StreamKinds(kStreamFarMemory, kStreamDosHandle)); }),
            "WritePtr(): Unknown destination kind!");
  EXPECT_EQ(FatalOf([&] { FetchPtr(out, StreamKinds(0, kStreamFarMemory)); }),
            "FetchPtr(): Unknown source kind!");
}

}  // namespace
