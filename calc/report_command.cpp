/*
 * Turns one data file into a report for the command line. RunReportCommand refuses an unsuitable
 * output first, then has LoadDataFileForCommand fill the groups, and at last formats what was
 * loaded and hands it to WriteCommandOutput. A nonzero status from either of the first two steps
 * ends the run before anything is written.
 */
#include "calc/report_command.h"

#include <array>
#include <string>

#include "calc/datafile.h"
#include "calc/document.h"
#include "calc/figures.h"
#include "calc/groups.h"
#include "calc/reportfile.h"
#include "platform/dos.h"
#include "textui/textbuffer.h"

namespace calc {
namespace {

namespace dos = pc::dos;

std::string ReportText() {
  textui::TextBuffer buffer;
  BuildDocument(buffer, DocumentForm::File);
  std::string text;
  // Lines pass through ReportFileLine, as in WriteReportLines, so this text has the same bytes as
  // a report file of the same document.
  for (const std::string_view line : textui::ListItemViews(buffer.Lines())) {
    text += ReportFileLine(line);
  }
  return text;
}

}  // namespace

int LoadDataFileForCommand(std::string_view data_file) {
  const std::string name{data_file};
  BuildCategoryGroups();
  if (!dos::Exists(data_file)) return CommandFailure(name + " does not exist.");
  const DataFileResult loaded = LoadDataRecords(data_file);
  // Tested ahead of the general error below, so that a file that stops early is answered with the
  // bytes it holds, not with a bare error number.
  if (loaded.io_result == dos::kIoReadPastEnd) {
    return CommandFailure(name + " is too short for a data file: it holds " +
                          std::to_string(loaded.bytes) + " of its " +
                          std::to_string(kDataFileSize) + " bytes.");
  }
  if (loaded.io_result != 0) {
    return CommandFailure(name + " cannot be read (I/O error " + std::to_string(loaded.io_result) +
                          ").");
  }
  return 0;
}

int RunReportCommand(std::string_view data_file, std::optional<std::string_view> output,
                     OutputFormat format) {
  const std::array<std::string, 1> inputs = {std::string{data_file}};
  if (const int refused = RefuseDataFileOutput(output, inputs)) return refused;
  if (const int failed = LoadDataFileForCommand(data_file)) return failed;
  switch (format) {
    case OutputFormat::Csv:
      return WriteCommandOutput(FiguresCsv(CurrentFigures()), output);
    case OutputFormat::Json:
      return WriteCommandOutput(FiguresJson(CurrentFigures(), data_file), output);
    case OutputFormat::Text:
      break;
  }
  return WriteCommandOutput(ReportText(), output);
}

}  // namespace calc
