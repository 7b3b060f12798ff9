/*
 * Keeps a model of the DOS far heap in host memory and moves bytes between it, DOS files and
 * streams. A segment number is an index into one table of blocks, and LiveBlock is the single
 * place that turns it back into a block. FarRoom and FarBytes build on that to bound access, and
 * the file reads and streams go through them. Blocks come in two kinds with their own release
 * calls, farfree and farsegfree, though both draw on the same table and the same byte budget.
 */
#include "engine/farmem.h"

#include <algorithm>
#include <cstring>

#include "engine/fatal.h"
#include "platform/dos.h"

namespace engine {

namespace {

// Segment numbers stand for blocks; they start clear of 0 so that a null
// pointer is never a block.
constexpr std::uint16_t kFirstSegment = 0x1000;
// 0xF000 blocks, so that the highest segment number is 0xFFFF and still fits 16 bits.
constexpr std::size_t kMaxBlocks = 0x10000 - kFirstSegment;
// Blocks are read from files in pieces of this size.
constexpr std::uint32_t kFetchPiece = 0x8000;

FarMemState g_farmem;

// The result points into the block table, which may move when farmalloc adds a slot, so it must
// not be kept across an allocation.
FarBlock* LiveBlock(std::uint16_t segment) {
  if (segment < kFirstSegment) return nullptr;
  const std::size_t index = segment - kFirstSegment;
  if (index >= g_farmem.blocks.size() || !g_farmem.blocks[index].live) return nullptr;
  return &g_farmem.blocks[index];
}

void Release(FarBlock& block) {
  // The size has to be taken off before the block is cleared. The emptied slot stays in the table,
  // because removing it would shift the segment numbers of the blocks behind it.
  g_farmem.used -= static_cast<std::uint32_t>(block.bytes.size());
  block = FarBlock{};
}

[[noreturn]] void UnknownSource() { EngineFatal("FetchPtr(): Unknown source kind!"); }
[[noreturn]] void UnknownDestination() { EngineFatal("WritePtr(): Unknown destination kind!"); }

}  // namespace

FarMemState& FarMem() { return g_farmem; }

void ResetFarMem() { g_farmem = {}; }

FarPointer farmalloc(std::uint32_t size) {
  // The limit can be lowered below what is in use. Testing for that first keeps the unsigned
  // subtraction from wrapping round to a huge amount of free room.
  if (size > kFarSegmentBytes || g_farmem.used > g_farmem.limit ||
      size > g_farmem.limit - g_farmem.used) {
    return {};
  }
  // The first freed slot is used again, so an old segment number may come to name a new block; a
  // pointer must be forgotten once its block is freed.
  auto free_slot = std::find_if(g_farmem.blocks.begin(), g_farmem.blocks.end(),
                                [](const FarBlock& block) { return !block.live; });
  if (free_slot == g_farmem.blocks.end()) {
    if (g_farmem.blocks.size() == kMaxBlocks) return {};
    free_slot = g_farmem.blocks.emplace(g_farmem.blocks.end());
  }
  free_slot->bytes.assign(size, 0);
  free_slot->live = true;
  g_farmem.used += size;
  const auto index = static_cast<std::uint16_t>(free_slot - g_farmem.blocks.begin());
  return {static_cast<std::uint16_t>(kFirstSegment + index), 0};
}

void farfree(FarPointer block) {
  if (block.IsNull()) return;
  FarBlock* found = LiveBlock(block.seg);
  // Only the exact pointer that farmalloc returned is accepted. Blocks from fsegalloc are refused,
  // since freeing one here would leave its entry in the segment list.
  if (found == nullptr || found->segment || block.off != 0) {
    EngineFatal("farfree(): Block not found!");
  }
  Release(*found);
}

std::span<std::uint8_t> FarBytes(FarPointer p, std::uint32_t length) {
  if (length > FarRoom(p)) EngineFatal("Far pointer outside its block!");
  // Must come before the lookup below: a length of 0 passes the room check even for a pointer to
  // no live block, where LiveBlock returns null.
  if (length == 0) return {};
  return std::span(LiveBlock(p.seg)->bytes).subspan(p.off, length);
}

std::uint32_t FarRoom(FarPointer p) {
  const FarBlock* block = LiveBlock(p.seg);
  if (block == nullptr || p.off >= block->bytes.size()) return 0;
  return static_cast<std::uint32_t>(block->bytes.size() - p.off);
}

std::uint16_t fsegalloc(std::uint32_t size) {
  if (g_farmem.segments.size() >= kMaxSegmentAllocations) {
    EngineFatal("fsegalloc(): Too many segment allocations.");
  }
  // Every block already starts on a segment of its own, so unlike a carved
  // heap block no paragraph has to be added for alignment.
  const FarPointer block = farmalloc(size);
  if (block.IsNull()) EngineFatal("fsegalloc(): Can't allocate memory!\n");
  LiveBlock(block.seg)->segment = true;
  g_farmem.segments.push_back(block.seg);
  return block.seg;
}

void farsegfree(std::uint16_t segment) {
  const auto entry = std::find(g_farmem.segments.begin(), g_farmem.segments.end(), segment);
  if (entry == g_farmem.segments.end()) EngineFatal("farsegfree(): Segment not found!");
  g_farmem.segments.erase(entry);
  // Being in the list proves that the block is live, because farfree refuses segment blocks and
  // ResetFarMem clears both tables together.
  Release(*LiveBlock(segment));
}

bool CA_FarRead(std::uint16_t handle, FarPointer destination, std::uint32_t length) {
  if (length >= kFarSegmentBytes) EngineFatal("CA_FarRead doesn't support 64K reads yet!");
  if (length == 0) return true;
  if (length > FarRoom(destination)) return false;
  const pc::dos::Result result = pc::dos::Read(handle, FarBytes(destination, length));
  if (!result.ok()) {
    g_farmem.dos_error = result.error;
    return false;
  }
  // A file that ends early also fails, but leaves dos_error as it was, since DOS reported no
  // error; the bytes that were read are already in the block.
  return result.value == length;
}

std::uint8_t FetchPtr(ByteStream& source, std::uint16_t kinds) {
  switch (SourceKind(kinds)) {
    case kStreamDosHandle: {
      std::uint8_t byte = 0;
      // A failed read, the end of the file and a real zero byte all come back as 0, so the caller
      // must know from elsewhere how much to fetch.
      const pc::dos::Result result = pc::dos::Read(source.handle, std::span(&byte, 1));
      return result.ok() && result.value == 1 ? byte : 0;
    }
    case kStreamFarMemory: {
      if (FarRoom(source.ptr) == 0) return 0;
      const std::uint8_t byte = FarBytes(source.ptr, 1)[0];
      source.ptr = source.ptr + 1;
      return byte;
    }
    default:
      UnknownSource();
  }
}

void WritePtr(ByteStream& destination, std::uint8_t byte, std::uint16_t kinds) {
  if (DestinationKind(kinds) != kStreamFarMemory) UnknownDestination();
  if (FarRoom(destination.ptr) == 0) EngineFatal("WritePtr(): Write outside the block!");
  FarBytes(destination.ptr, 1)[0] = byte;
  destination.ptr = destination.ptr + 1;
}

std::vector<std::uint8_t> FetchBlock(ByteStream& source, std::uint32_t length,
                                     std::uint16_t kinds) {
  std::vector<std::uint8_t> bytes;
  switch (SourceKind(kinds)) {
    case kStreamDosHandle:
      // The length may come from a damaged directory: grow with what the
      // file really holds instead of trusting it.
      while (bytes.size() < length) {
        const std::size_t have = bytes.size();
        // A length of 100000 is read as three pieces of 32768 bytes and one of 1696.
        const std::uint32_t piece =
            std::min(kFetchPiece, length - static_cast<std::uint32_t>(have));
        bytes.resize(have + piece);
        const pc::dos::Result result =
            pc::dos::Read(source.handle, std::span(bytes).subspan(have, piece));
        const std::uint32_t got = result.ok() ? result.value : 0;
        // Cuts off the part of the piece that was not filled; a failed read counts as 0 bytes. Any
        // short piece ends the loop, and the caller sees the shortfall in the size of the result.
        bytes.resize(have + got);
        if (got < piece) break;
      }
      return bytes;
    case kStreamFarMemory: {
      const auto from = TakeFarBlock(source, length);
      bytes.assign(from.begin(), from.end());
      return bytes;
    }
    default:
      UnknownSource();
  }
}

// The span looks straight into the block without copying, so it is good only until the block is
// released. FetchBlock copies from it for callers that need bytes of their own.
std::span<const std::uint8_t> TakeFarBlock(ByteStream& source, std::uint32_t length) {
  const std::uint32_t take = std::min(length, FarRoom(source.ptr));
  const auto from = FarBytes(source.ptr, take);
  source.ptr = source.ptr + take;
  return from;
}

std::uint32_t WriteRoom(const ByteStream& destination, std::uint16_t kinds) {
  if (DestinationKind(kinds) != kStreamFarMemory) UnknownDestination();
  return FarRoom(destination.ptr);
}

void WriteBlock(ByteStream& destination, std::span<const std::uint8_t> bytes, std::uint16_t kinds) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  // The whole length is checked before the first byte is copied, so a block that does not fit is
  // never partly written. WriteRoom also rejects a destination of the wrong kind.
  if (length > WriteRoom(destination, kinds)) EngineFatal("WritePtr(): Write outside the block!");
  if (length == 0) return;
  std::memcpy(FarBytes(destination.ptr, length).data(), bytes.data(), length);
  destination.ptr = destination.ptr + length;
}

}  // namespace engine
