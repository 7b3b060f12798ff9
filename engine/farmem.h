// Far memory: the far heap, paragraph blocks known by their segment, whole
// block reads from DOS files, and the byte streams of the picture expander.
//
// Far memory here is host memory kept with the limits of the real thing: a
// block is one segment of at most 64 KiB, starts at offset 0 of its segment
// and is reached through a far pointer whose offset part alone moves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A far pointer of the far heap: the segment of a block and an offset in it.
struct FarPointer {
  std::uint16_t seg = 0;
  std::uint16_t off = 0;
  constexpr bool IsNull() const { return seg == 0 && off == 0; }
  friend constexpr bool operator==(FarPointer, FarPointer) = default;
};

// Offset arithmetic within the pointer's segment: the segment part never changes.
constexpr FarPointer operator+(FarPointer p, std::uint32_t n) {
  return {p.seg, static_cast<std::uint16_t>(p.off + n)};
}

inline constexpr std::uint32_t kFarSegmentBytes = 0x10000;
// About what a 640 KiB PC leaves a program of this size.
inline constexpr std::uint32_t kFarHeapBytes = 512 * 1024;
inline constexpr std::size_t kMaxSegmentAllocations = 200;

// --- The far heap ------------------------------------------------------------
// A new zero-filled block of `size` bytes (at most one segment), or null
// when it cannot be had.
FarPointer farmalloc(std::uint32_t size);
// Releases a block from farmalloc; null is ignored.
void farfree(FarPointer block);
// The `length` bytes at `p`, which must lie inside one live block.
std::span<std::uint8_t> FarBytes(FarPointer p, std::uint32_t length);
// The bytes from `p` to the end of its block; 0 when `p` is in no live block.
std::uint32_t FarRoom(FarPointer p);

// --- Segment blocks ----------------------------------------------------------
// The segment of a new block of at least `size` bytes.
std::uint16_t fsegalloc(std::uint32_t size);
void farsegfree(std::uint16_t segment);

// --- Files -------------------------------------------------------------------
// Reads exactly `length` bytes (below 64 KiB) in one DOS call. A read that
// would not fit in the destination block reads nothing and fails.
bool CA_FarRead(std::uint16_t handle, FarPointer destination, std::uint32_t length);

// --- Byte streams ------------------------------------------------------------
// Stream kinds: the source kind sits in bits 0-3 of a kinds word, the
// destination kind in bits 8-11.
inline constexpr std::uint16_t kStreamDosHandle = 1;  // reads a DOS file handle
inline constexpr std::uint16_t kStreamFarMemory = 4;  // reads or writes far memory
constexpr std::uint16_t StreamKinds(std::uint16_t source, std::uint16_t destination) {
  return static_cast<std::uint16_t>((source & 0x0F) | (destination & 0x0F) << 8);
}
constexpr std::uint16_t SourceKind(std::uint16_t kinds) { return kinds & 0x0F; }
constexpr std::uint16_t DestinationKind(std::uint16_t kinds) { return (kinds >> 8) & 0x0F; }

// The state of one stream: the handle of a DOS stream, the pointer of a
// far-memory stream, which moves on by one byte per byte taken or given.
struct ByteStream {
  std::uint16_t handle = 0;
  FarPointer ptr;
};

// The next byte of the source, or 0 when nothing could be read.
std::uint8_t FetchPtr(ByteStream& source, std::uint16_t kinds);
void WritePtr(ByteStream& destination, std::uint8_t byte, std::uint16_t kinds);

// Block forms of the two, for the expander: up to `length` bytes of the
// source (fewer when it runs out); the room left in the destination; and
// the bytes given to it, which must fit the room.
std::vector<std::uint8_t> FetchBlock(ByteStream& source, std::uint32_t length, std::uint16_t kinds);
// Up to `length` bytes of a far-memory source where they lie, taken from it.
std::span<const std::uint8_t> TakeFarBlock(ByteStream& source, std::uint32_t length);
std::uint32_t WriteRoom(const ByteStream& destination, std::uint16_t kinds);
void WriteBlock(ByteStream& destination, std::span<const std::uint8_t> bytes, std::uint16_t kinds);

// --- State -------------------------------------------------------------------
struct FarBlock {
  std::vector<std::uint8_t> bytes;
  bool live = false;
  bool segment = false;  // handed out by fsegalloc
};

struct FarMemState {
  std::vector<FarBlock> blocks;         // block i has segment kFirstSegment + i
  std::uint32_t used = 0;               // bytes in live blocks
  std::uint32_t limit = kFarHeapBytes;  // tests lower it to run out of memory
  std::vector<std::uint16_t> segments;  // live fsegalloc blocks, oldest first
  std::uint16_t dos_error = 0;          // of the last failed CA_FarRead
};

FarMemState& FarMem();
// Forgets every block; the limit returns to kFarHeapBytes.
void ResetFarMem();

}  // namespace engine
