#include "calc/command_output.h"

#include <array>

#include "calc/data_actions.h"
#include "platform/dos.h"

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
  if (r.value != bytes.size()) return dos::kIoDiskFull;
  return dos::IoResultOf(dos::Commit(handle).error, dos::Operation::Write);
}

// JSON text is kept to ASCII, so that it reads the same through any console:
// other characters (names from the host are UTF-8) become \u escapes.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

void AppendEscaped(std::string& out, char32_t code) {
  constexpr std::string_view kHex = "0123456789abcdef";
  auto unit = [&](char32_t u) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0x0F];
  };
  if (code >= kFirstSupplementary) {
    const char32_t v = code - kFirstSupplementary;
    unit(0xD800 + (v >> 10));
    unit(0xDC00 + (v & 0x3FF));
  } else {
    unit(code);
  }
}

// The UTF-8 character at `at`, moving past it; a byte that does not start a
// valid one stands for U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead >= 0xF5) return kReplacement;
  char32_t code = lead & (0x7F >> length);
  std::size_t next = at;
  for (int i = 1; i < length; ++i, ++next) {
    if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
      return kReplacement;
    }
    code = code << 6 | (static_cast<unsigned char>(text[next]) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  at = next;
  return code;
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
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= kFirstNonAscii) {
      AppendEscaped(out, NextCodePoint(text, at));
      continue;
    }
    ++at;
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < kFirstPrintable) {
      AppendEscaped(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + "\"";
}

int CommandFailure(std::string_view message) {
  const std::string line = std::string{message} + "\n";
  dos::Write(kStandardError, Bytes(line));
  dos::Commit(kStandardError);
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
  const bool replacing = dos::Exists(path);
  const std::string spare = SpareName(dos::ReplacementDirectory(path));
  const dos::Result created = dos::Create(spare);
  if (!created.ok()) {
    return CommandFailure(path + " cannot be written" +
                          IoError(dos::IoResultOf(created.error, dos::Operation::Other)));
  }
  const auto handle = static_cast<std::uint16_t>(created.value);
  std::uint16_t result = WriteAll(handle, bytes);
  const std::uint16_t closed = dos::IoResultOf(dos::Close(handle).error, dos::Operation::Other);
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
