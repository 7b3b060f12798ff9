/*
 * Turns figures and text into the forms a command prints, then delivers the finished bytes to
 * standard output or to a file. A file's bytes go into a spare from CreateSpare, are flushed and
 * closed, and the spare is then moved onto the requested path. Results are exit statuses, and a
 * failure goes through CommandFailure, which puts a line on standard error. RefuseDataFileOutput
 * writes nothing to the output itself, so it has to be asked before WriteCommandOutput.
 */
#include "calc/command_output.h"

#include <array>

#include "calc/data_actions.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint16_t kStandardError = 2;
constexpr int kAmountDecimals = 2;

struct FormatName {
  std::string_view name;
  OutputFormat format;
};
constexpr std::array<FormatName, 3> kFormatNames = {{
    {"text", OutputFormat::Text},
    {"csv", OutputFormat::Csv},
    {"json", OutputFormat::Json},
}};

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string IoError(std::uint16_t io_result) {
  return " (I/O error " + std::to_string(io_result) + ").";
}

// Writes all of `bytes` to an open handle; the run-time I/O result.
std::uint16_t WriteAll(std::uint16_t handle, std::string_view bytes) {
  const dos::Result r = dos::Write(handle, Bytes(bytes));
  if (!r.ok()) return dos::IoResultOf(r.error, dos::Operation::Write);
  // A short write is no DOS error: the call succeeds with a smaller count, which is taken here as
  // a full disk. The commit follows so that a failure to flush is reported too, before the caller
  // puts the file in place.
  if (r.value != bytes.size()) return dos::kIoDiskFull;
  return dos::IoResultOf(dos::Commit(handle).error, dos::Operation::Write);
}

// JSON text is kept to ASCII, so that it reads the same through any console:
// the program's characters beyond it (code page 437) become \u escapes.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
// The code page's characters all lie in Unicode's first 65,536.
void AppendEscaped(std::string& out, char32_t code) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0x0F];
}

bool IsStandardOutput(std::optional<std::string_view> output) {
  return !output || *output == kStandardOutputName;
}

}  // namespace

std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
  for (const FormatName& f : kFormatNames) {
    if (f.name == name) return f.format;
  }
  return std::nullopt;
}

std::string PlainAmount(Real48 amount) { return FixedText(amount, 0, kAmountDecimals); }

std::string CsvRecord(std::initializer_list<std::string_view> fields) {
  std::string record;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) record += ',';
    first = false;
    // A comma, quote or line break inside a bare field would be read as the end of it. Quotes
    // within are doubled, so 5" pipe becomes "5"" pipe".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
      record += field;
      continue;
    }
    record += '"';
    for (char c : field) {
      if (c == '"') record += '"';
      record += c;
    }
    record += '"';
  }
  return record + "\r\n";
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte < kFirstPrintable) {
      AppendEscaped(out, byte);
    } else if (byte >= kFirstNonAscii) {
      AppendEscaped(out, pc::Cp437ToUnicode(byte));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int CommandFailure(std::string_view message) {
  const std::string line = std::string{message} + "\n";
  dos::Write(kStandardError, Bytes(line));
  return 1;
}

int RefuseDataFileOutput(std::optional<std::string_view> output,
                         std::span<const std::string> data_files) {
  if (IsStandardOutput(output)) return 0;
  for (const std::string& data_file : data_files) {
    if (dos::SameFile(*output, data_file)) {
      return CommandFailure(std::string{*output} + " is the data file " + data_file +
                            "; choose another output.");
    }
  }
  return 0;
}

int WriteCommandOutput(std::string_view bytes, std::optional<std::string_view> output) {
  if (IsStandardOutput(output)) {
    const std::uint16_t written = WriteAll(kStandardOutput, bytes);
    return written == 0 ? 0
                        : CommandFailure("Standard output cannot be written" + IoError(written));
  }
  const std::string path{*output};
  // Asked before anything is created: it decides between Replace, for an existing file, and
  // Rename, for a new name.
  const bool replacing = dos::Exists(path);
  std::string spare;
  const dos::Result created = CreateSpare(dos::ReplacementDirectory(path), spare);
  if (!created.ok()) {
    return CommandFailure(path + " cannot be written" +
                          IoError(dos::IoResultOf(created.error, dos::Operation::Other)));
  }
  const auto handle = static_cast<std::uint16_t>(created.value);
  std::uint16_t result = WriteAll(handle, bytes);
  const std::uint16_t closed = dos::IoResultOf(dos::Close(handle).error, dos::Operation::Other);
  // The first failure is the one reported; a close that fails after a good write still keeps the
  // spare from being placed.
  if (result == 0) result = closed;
  if (result == 0) {
    const dos::Result placed = replacing ? dos::Replace(spare, path) : dos::Rename(spare, path);
    result = dos::IoResultOf(placed.error, dos::Operation::Other);
  }
  if (result == 0) return 0;
  dos::Delete(spare);
  return CommandFailure(path + " cannot be written" + IoError(result));
}

}  // namespace calc
