// The calculator's data files: the values of the seven groups, each group's
// total followed by its categories, as 42 raw 6-byte numbers (252 bytes) with
// no header. Every operation goes through the DOS file services and answers
// with the run-time I/O result code (0 = done).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/real48.h"

namespace calc {

inline constexpr int kDataRecordCount = 42;
inline constexpr std::size_t kDataRecordSize = 6;
inline constexpr std::size_t kDataFileSize = kDataRecordCount * kDataRecordSize;

// The group entry that record `index` holds; null outside 0..41 (and before
// the groups are built).
Real48* DataRecord(int index);

// One record at the file's current position. A read that finds fewer than
// 6 bytes fails with the read-past-end result and leaves the value as it was;
// a write of fewer bytes than asked (a full disk) fails as a full disk; an
// index outside 0..41 fails as an invalid function.
std::uint16_t WriteDataRecord(std::uint16_t handle, int index);
std::uint16_t ReadDataRecord(std::uint16_t handle, int index);

struct DataFileResult {
  std::uint16_t io_result = 0;
  int records = 0;        // records done before the failure, or all 42
  std::size_t bytes = 0;  // bytes read or written
};

// Writes every record to a new file (an existing one is truncated).
DataFileResult SaveDataRecords(std::string_view path);
// Reads the records in order; a failure keeps the records read before it.
DataFileResult LoadDataRecords(std::string_view path);

}  // namespace calc
