/*
 * Maps record numbers onto the entries of the category groups and moves one value at a time
 * between them and an open file. SaveDataRecords and LoadDataRecords walk the records on a file
 * they open themselves, while the single-record calls leave opening, positioning and closing to
 * the caller. Nothing here talks to the user.
 */
#include "calc/datafile.h"

#include "calc/groups.h"
#include "platform/dos.h"

namespace calc {
namespace {

namespace dos = pc::dos;

// Closes the file when the operation is over, however it ends.
class OpenFile {
 public:
  explicit OpenFile(dos::Result opened)
      : error_(opened.error), handle_(static_cast<std::uint16_t>(opened.value)) {}
  ~OpenFile() {
    if (error_ == dos::kOk) dos::Close(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::uint16_t error() const { return error_; }
  std::uint16_t handle() const { return handle_; }
  // Closes now and reports how that went.
  std::uint16_t Close() {
    if (error_ != dos::kOk) return error_;
    // Marks the handle as gone first, so that the destructor doesn't close the number again after
    // DOS may have given it to another file.
    error_ = dos::kInvalidHandle;
    return dos::IoResultOf(dos::Close(handle_).error, dos::Operation::Other);
  }

 private:
  std::uint16_t error_;
  std::uint16_t handle_;
};

std::uint16_t ReadRecord(std::uint16_t handle, int index, std::size_t& got) {
  Real48* record = DataRecord(index);
  if (record == nullptr) return dos::kInvalidFunction;
  // Read into a local first, so a short or failed read leaves the stored figure untouched; got
  // still tells how many bytes came.
  Real48 value;
  const dos::Result r = dos::Read(handle, value.bytes);
  got = r.value;
  if (!r.ok()) return dos::IoResultOf(r.error, dos::Operation::Read);
  if (r.value != kDataRecordSize) return dos::kIoReadPastEnd;
  *record = value;
  return 0;
}

}  // namespace

Real48* DataRecord(int index) {
  int first = 0;
  for (CategoryGroup& group : Categories().groups) {
    // last is the index of the final entry, and entry 0 counts too. With last = 5 in the first
    // group, records 0 to 5 fall there and record 6 is entry 0 of the second.
    const int count = group.last + 1;
    if (index >= first && index < first + count) {
      return &group.entries[static_cast<std::size_t>(index - first)].value;
    }
    first += count;
  }
  return nullptr;
}

std::uint16_t WriteDataRecord(std::uint16_t handle, int index) {
  const Real48* record = DataRecord(index);
  if (record == nullptr) return dos::kInvalidFunction;
  const dos::Result r = dos::Write(handle, record->bytes);
  if (!r.ok()) return dos::IoResultOf(r.error, dos::Operation::Write);
  return r.value == kDataRecordSize ? 0 : dos::kIoDiskFull;
}

std::uint16_t ReadDataRecord(std::uint16_t handle, int index) {
  std::size_t got = 0;
  return ReadRecord(handle, index, got);
}

DataFileResult SaveDataRecords(std::string_view path) {
  DataFileResult result;
  OpenFile file{dos::Create(path)};
  if (file.error() != dos::kOk) {
    result.io_result = dos::IoResultOf(file.error(), dos::Operation::Other);
    return result;
  }
  for (; result.records < kDataRecordCount; ++result.records) {
    result.io_result = WriteDataRecord(file.handle(), result.records);
    if (result.io_result != 0) break;
    result.bytes += kDataRecordSize;
  }
  const std::uint16_t closed = file.Close();
  if (result.io_result == 0) result.io_result = closed;
  return result;
}

DataFileResult LoadDataRecords(std::string_view path) {
  DataFileResult result;
  OpenFile file{dos::Open(path, dos::Access::Read)};
  if (file.error() != dos::kOk) {
    result.io_result = dos::IoResultOf(file.error(), dos::Operation::Other);
    return result;
  }
  for (; result.records < kDataRecordCount; ++result.records) {
    std::size_t got = 0;
    result.io_result = ReadRecord(file.handle(), result.records, got);
    // Added before the check, so the bytes of a partial record count: a file of 16 bytes ends with
    // records = 2 and bytes = 16.
    result.bytes += got;
    if (result.io_result != 0) break;
  }
  file.Close();
  return result;
}

}  // namespace calc
