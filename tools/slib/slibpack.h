// Writing and reading SLIB picture libraries on the host.
//
// A library is an 8-byte header ("SLIB", version, entry count), a directory
// of 30-byte records (name, chunk offset from the end of the directory,
// chunk size, expanded size, 2 spare bytes) and the chunks: "CUNK", the
// expanded size, the compression type (0 stored, 2 LZHUF) and the payload.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace slib {

inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kLzhuf = 2;
inline constexpr std::uint16_t kNewestVersion = 2;
inline constexpr std::size_t kNameBytes = 16;  // 15 characters and a NUL
inline constexpr std::size_t kHeaderBytes = 8;
inline constexpr std::size_t kRecordBytes = 30;
inline constexpr std::size_t kChunkHeaderBytes = 10;
// An entry is expanded into one 64 KiB segment whose size is kept in 16 bits.
inline constexpr std::size_t kMaxEntryBytes = 0xFFFF;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::string name;
  std::vector<std::uint8_t> data;
  // kStored, kLzhuf, or any other type, whose bytes are kept as they are
  // (the game refuses such entries).
  std::uint16_t compression = kLzhuf;
};

// Throws Error for a name that is empty, longer than 15 characters or holds
// a NUL, and for data longer than kMaxEntryBytes. Names keep their case and
// may repeat; the game loads the last of equal names.
std::vector<std::uint8_t> PackLibrary(std::span<const Entry> entries,
                                      std::uint16_t version = kNewestVersion);

struct LibraryEntry {
  std::string name;
  std::uint32_t offset = 0;       // of the chunk, from the end of the directory
  std::uint32_t stored_size = 0;  // of the chunk, with its header
  std::uint32_t expanded_size = 0;
  std::uint16_t compression = 0;
  std::span<const std::uint8_t> payload;  // into the file's bytes
};

struct Library {
  std::uint16_t version = 0;
  std::vector<LibraryEntry> entries;
};

// Throws Error when the file is not a whole library.
Library ReadLibrary(std::span<const std::uint8_t> file);

// The entry's bytes; throws Error for an unknown compression type.
std::vector<std::uint8_t> EntryData(const LibraryEntry& entry);

}  // namespace slib
