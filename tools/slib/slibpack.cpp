/*
 * Builds an SLIB library in memory from a list of entries and reads one back. PackLibrary checks
 * each entry, turns it into a payload and grows the directory and the chunks side by side, then
 * joins both behind the header. ReadLibrary walks the same layout, checks that each chunk lies
 * inside the file and keeps views of the payloads, which EntryData later copies or expands. Checks
 * that fail throw Error.
 */
#include "tools/slib/slibpack.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/lzhuf.h"
#include "tools/slib/lzhufencode.h"

namespace slib {
namespace {

constexpr char kMagic[] = "SLIB";
constexpr char kChunkId[] = "CUNK";

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Little-endian, the inverse of Put16 and Put32: the loop starts at the highest byte, so 34h 12h
// gives 1234h. It checks no bounds; callers must have compared the file size first.
std::uint32_t Get(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

std::vector<std::uint8_t> Expand(std::span<const std::uint8_t> payload, std::uint32_t size) {
  std::vector<std::uint8_t> data(size);
  engine::LzhufDecode(payload, data, size, nullptr);
  return data;
}

// Needs CheckEntry to have passed, so that the data size fits the 32-bit cast. Types other than
// kLzhuf are copied through unchanged.
std::vector<std::uint8_t> Payload(const Entry& entry) {
  if (entry.compression != kLzhuf) return entry.data;
  std::vector<std::uint8_t> packed = LzhufEncode(entry.data);
  // The game's own expander must give the data back.
  if (Expand(packed, static_cast<std::uint32_t>(entry.data.size())) != entry.data) {
    throw Error("entry " + entry.name + ": LZHUF data does not expand back");
  }
  return packed;
}

// The length limit leaves at least one NUL in the 16-byte name field, and ReadLibrary ends a name
// at its first NUL, so a NUL inside the name would cut it short.
void CheckEntry(const Entry& entry) {
  if (entry.name.empty() || entry.name.size() >= kNameBytes ||
      entry.name.find('\0') != std::string::npos) {
    throw Error("entry name '" + entry.name + "' must have 1 to 15 characters");
  }
  if (entry.data.size() > kMaxEntryBytes) {
    throw Error("entry " + entry.name + " has " + std::to_string(entry.data.size()) +
                " bytes, more than " + std::to_string(kMaxEntryBytes));
  }
}

}  // namespace

std::vector<std::uint8_t> PackLibrary(std::span<const Entry> entries, std::uint16_t version) {
  // The header keeps the entry count in 16 bits.
  if (entries.size() > 0xFFFF) throw Error("too many entries");
  std::vector<std::uint8_t> directory;
  std::vector<std::uint8_t> chunks;
  for (const Entry& entry : entries) {
    CheckEntry(entry);
    const std::vector<std::uint8_t> payload = Payload(entry);
    const auto size = static_cast<std::uint32_t>(entry.data.size());

    std::array<std::uint8_t, kNameBytes> name{};
    std::copy(entry.name.begin(), entry.name.end(), name.begin());
    directory.insert(directory.end(), name.begin(), name.end());
    // Taken before this entry's chunk is appended, so it is where the chunk will begin. With
    // payloads of 5 and 7 bytes the records hold offsets 0 and 15 and chunk sizes 15 and 17.
    Put32(directory, static_cast<std::uint32_t>(chunks.size()));
    Put32(directory, static_cast<std::uint32_t>(kChunkHeaderBytes + payload.size()));
    Put32(directory, size);
    Put16(directory, 0);

    // The + 4 leaves out the literal's terminating NUL.
    chunks.insert(chunks.end(), kChunkId, kChunkId + 4);
    Put32(chunks, size);
    Put16(chunks, entry.compression);
    chunks.insert(chunks.end(), payload.begin(), payload.end());
  }
  std::vector<std::uint8_t> file(kMagic, kMagic + 4);
  Put16(file, version);
  Put16(file, static_cast<std::uint32_t>(entries.size()));
  file.insert(file.end(), directory.begin(), directory.end());
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

Library ReadLibrary(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderBytes || std::memcmp(file.data(), kMagic, 4) != 0) {
    throw Error("not an SLIB library");
  }
  Library library;
  library.version = static_cast<std::uint16_t>(Get(file, 4, 2));
  const std::size_t count = Get(file, 6, 2);
  const std::size_t data_start = kHeaderBytes + kRecordBytes * count;
  if (file.size() < data_start) throw Error("the directory runs past the end of the file");
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderBytes + kRecordBytes * i;
    LibraryEntry entry;
    const auto name = file.subspan(at, kNameBytes);
    entry.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    entry.offset = Get(file, at + 16, 4);
    entry.stored_size = Get(file, at + 20, 4);
    entry.expanded_size = Get(file, at + 24, 4);
    const std::size_t chunk = data_start + entry.offset;
    // The order matters: chunk > file.size() is ruled out before the unsigned subtraction, which
    // would otherwise wrap. A stored size of at least 10 also covers the header reads below and
    // keeps the payload length from wrapping.
    if (entry.stored_size < kChunkHeaderBytes || chunk > file.size() ||
        file.size() - chunk < entry.stored_size) {
      throw Error("entry " + entry.name + ": its chunk lies outside the file");
    }
    if (std::memcmp(file.data() + chunk, kChunkId, 4) != 0) {
      throw Error("entry " + entry.name + ": bad chunk header");
    }
    entry.compression = static_cast<std::uint16_t>(Get(file, chunk + 8, 2));
    // A view, not a copy: the caller must keep the file's bytes alive as long as the library's
    // entries are used.
    entry.payload = file.subspan(chunk + kChunkHeaderBytes, entry.stored_size - kChunkHeaderBytes);
    library.entries.push_back(entry);
  }
  return library;
}

std::vector<std::uint8_t> EntryData(const LibraryEntry& entry) {
  // Tested before Expand, which allocates the full size up front; the 32-bit directory field could
  // otherwise ask for almost 4 GiB.
  if (entry.expanded_size > kMaxEntryBytes) {
    throw Error("entry " + entry.name + ": expanded size over 64 KiB");
  }
  switch (entry.compression) {
    case kStored:
      if (entry.payload.size() != entry.expanded_size) {
        throw Error("entry " + entry.name + ": stored size and expanded size differ");
      }
      return {entry.payload.begin(), entry.payload.end()};
    case kLzhuf:
      return Expand(entry.payload, entry.expanded_size);
    // PackLibrary writes such types and ReadLibrary accepts them, so they surface as an error
    // here, when the data is asked for.
    default:
      throw Error("entry " + entry.name + ": unknown compression type " +
                  std::to_string(entry.compression));
  }
}

}  // namespace slib
