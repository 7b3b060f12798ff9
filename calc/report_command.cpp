#include "calc/report_command.h"

#include <string>

#include "calc/datafile.h"
#include "calc/document.h"
#include "calc/groups.h"
#include "calc/reportfile.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "textui/textbuffer.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr std::uint16_t kStandardOutput = 1;

int Fail(const std::string& message) {
  pc::ConsoleWrite(message + "\n");
  return 1;
}

std::string IoError(std::uint16_t io_result) {
  return " (I/O error " + std::to_string(io_result) + ").";
}

}  // namespace

int RunReportCommand(std::string_view data_file, std::optional<std::string_view> output) {
  const std::string name{data_file};
  BuildCategoryGroups();
  if (!dos::Exists(data_file)) return Fail(name + " does not exist.");
  const DataFileResult loaded = LoadDataRecords(data_file);
  if (loaded.io_result == dos::kIoReadPastEnd) {
    return Fail(name + " is too short for a data file: it holds " + std::to_string(loaded.bytes) +
                " of its " + std::to_string(kDataFileSize) + " bytes.");
  }
  if (loaded.io_result != 0) return Fail(name + " cannot be read" + IoError(loaded.io_result));

  textui::TextBuffer buffer;
  BuildDocument(buffer, DocumentForm::File);
  if (!output) {
    const std::uint16_t written = WriteReportLines(kStandardOutput, buffer.Lines());
    return written == 0 ? 0 : Fail("The report cannot be written" + IoError(written));
  }
  const std::string out{*output};
  const dos::Result created = dos::Create(out);
  if (!created.ok()) {
    return Fail(out + " cannot be written" +
                IoError(dos::IoResultOf(created.error, dos::Operation::Other)));
  }
  const auto handle = static_cast<std::uint16_t>(created.value);
  std::uint16_t written = WriteReportLines(handle, buffer.Lines());
  const std::uint16_t closed = dos::IoResultOf(dos::Close(handle).error, dos::Operation::Other);
  if (written == 0) written = closed;
  return written == 0 ? 0 : Fail(out + " cannot be written" + IoError(written));
}

}  // namespace calc
