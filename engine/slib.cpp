/*
 * Looks one entry up in an SLIB file and brings its contents into far memory. The directory is
 * read from front to back in a single pass, and the entry's chunk is then reached by a seek
 * relative to the directory's end, so the order of the reads matters. The chunk's own header
 * chooses between a plain read and LZHUF expansion. Two small owners hold the file handle and a
 * newly allocated block, so an early return gives both back.
 */
#include "engine/slib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/fatal.h"
#include "engine/lzhuf.h"
#include "platform/dos.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 4> kLibraryId = {'S', 'L', 'I', 'B'};
constexpr std::array<std::uint8_t, 4> kChunkId = {'C', 'U', 'N', 'K'};
constexpr std::uint16_t kNewestVersion = 2;
constexpr std::size_t kRecordBytes = 30;
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kChunkHeaderBytes = 10;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kLzhuf = 2;
// The entry is written through a pointer whose offset alone moves and whose
// size is kept in 16 bits.
constexpr std::uint32_t kMaxExpandedSize = 0xFFFF;

// Goes from the last byte down, so the first byte ends up lowest: 02 01 gives 0x0102. An empty
// span gives 0, and beyond four bytes the high ones are shifted out.
std::uint32_t Little(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Without a NUL, find returns npos and substr keeps the whole text, so a name that fills all 16
// bytes is still compared in full.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The open library, closed on every way out.
class LibraryFile {
 public:
  explicit LibraryFile(std::uint16_t handle) : handle_(handle) {}
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;
  ~LibraryFile() { Close(); }

  std::uint16_t handle() const { return handle_; }

  // True when all of `into` was read.
  bool Read(std::span<std::uint8_t> into) {
    const pc::dos::Result result = pc::dos::Read(handle_, into);
    // DOS reports a read cut short by the end of the file as a success with a smaller count, so
    // the count is compared too.
    return result.ok() && result.value == into.size();
  }

  void Close() {
    // The flag lets Fatal close the file early without the destructor closing the same handle
    // again.
    if (open_) pc::dos::Close(handle_);
    open_ = false;
  }

  [[noreturn]] void Fatal(const std::string& message) {
    Close();
    EngineFatal(message);
  }

 private:
  std::uint16_t handle_;
  bool open_ = true;
};

// A block the loader allocated: released again unless handed to the caller.
class NewBlock {
 public:
  NewBlock() = default;
  NewBlock(const NewBlock&) = delete;
  NewBlock& operator=(const NewBlock&) = delete;
  ~NewBlock() { farfree(block_); }

  // Overwrites the held pointer without freeing it, so the holder must be empty when this is
  // called.
  void Own(FarPointer block) { block_ = block; }
  FarPointer Release() { return std::exchange(block_, FarPointer{}); }

 private:
  FarPointer block_;
};

// Bytes 16 to 27 of a directory record, behind the name; the last two bytes are not used. The
// offset counts from the end of the directory, and the stored size includes the chunk header.
struct Record {
  std::uint32_t offset = 0;
  std::uint32_t stored_size = 0;
  std::uint32_t expanded_size = 0;
};

}  // namespace

FarPointer LoadSLIBFile(std::string_view library_name, std::string_view entry_name,
                        FarPointer destination) {
  const pc::dos::Result opened = pc::dos::Open(library_name, pc::dos::Access::Read);
  if (!opened.ok()) return {};
  LibraryFile file(static_cast<std::uint16_t>(opened.value));

  std::array<std::uint8_t, 4> id{};
  // Up to here a mismatch just means some other kind of file and gives null; once the id has
  // matched, a missing header is fatal.
  if (!file.Read(id) || id != kLibraryId) return {};
  std::array<std::uint8_t, 4> header{};
  if (!file.Read(header)) file.Fatal("read error in LoadSLIBFile()\n\a");
  const auto version = static_cast<std::uint16_t>(Little(std::span(header).first(2)));
  const auto count = static_cast<std::uint16_t>(Little(std::span(header).last(2)));
  if (version > kNewestVersion) file.Fatal("Unsupported file ver " + std::to_string(version));

  const std::string_view wanted = UpToNul(entry_name);
  bool found = false;
  Record entry;
  // Runs to the last record even after a match: a later duplicate replaces an earlier one, and the
  // file position must end just behind the directory for the seek below. Three records leave it at
  // 8 + 90 = 98.
  for (std::uint16_t i = 0; i < count; ++i) {
    std::array<std::uint8_t, kRecordBytes> record{};
    if (!file.Read(record)) return {};
    const std::string_view name(reinterpret_cast<const char*>(record.data()), kNameBytes);
    if (SameName(UpToNul(name), wanted)) {
      found = true;
      entry = {Little(std::span(record).subspan(16, 4)), Little(std::span(record).subspan(20, 4)),
               Little(std::span(record).subspan(24, 4))};
    }
  }
  if (!found) return {};

  // Seek takes a signed distance, so an offset above 0x7FFFFFFF would turn negative and move
  // backwards.
  if (entry.offset > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
      !pc::dos::Seek(file.handle(), static_cast<std::int32_t>(entry.offset),
                     pc::dos::Origin::Current)
           .ok()) {
    return {};
  }
  std::array<std::uint8_t, kChunkHeaderBytes> chunk{};
  if (!file.Read(chunk)) file.Fatal("LIB File - Unable to read Header!");
  if (!std::equal(kChunkId.begin(), kChunkId.end(), chunk.begin())) {
    file.Fatal("LIB File - BAD HeaderID!");
  }
  if (entry.expanded_size > kMaxExpandedSize) file.Fatal("LIB File - Entry too large!");

  NewBlock allocated;
  // A block passed in by the caller is never given to the holder, so a failure leaves it
  // allocated.
  if (destination.IsNull()) {
    destination = farmalloc(entry.expanded_size);
    if (destination.IsNull()) file.Fatal("Not enough allocate memory!\n");
    allocated.Own(destination);
  } else if (FarRoom(destination) < entry.expanded_size) {
    return {};
  }

  // A chunk shorter than its own header wraps round to a huge payload, as it
  // always has: the reads below stop at the end of the file or the block.
  const std::uint32_t payload = entry.stored_size - static_cast<std::uint32_t>(kChunkHeaderBytes);
  const auto compression = static_cast<std::uint16_t>(Little(std::span(chunk).last(2)));
  switch (compression) {
    case kStored:
      if (!CA_FarRead(file.handle(), destination, payload)) return {};
      break;
    case kLzhuf: {
      ByteStream source{file.handle(), {}};
      ByteStream target{0, destination};
      ExpandLZHUF(source, target, entry.expanded_size, payload,
                  StreamKinds(kStreamDosHandle, kStreamFarMemory));
      break;
    }
    default:
      file.Fatal("Unknown Chunk.Compression Type!");
  }
  // Reached once the data is in place; every earlier return leaves a new block to the holder,
  // which frees it.
  allocated.Release();
  return destination;
}

}  // namespace engine
