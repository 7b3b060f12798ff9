/*
 * Turns a run's starting conditions and inputs into line-based text, and reads the starting
 * conditions back out of it. A Recorder begins with the header text; Note and Finish pass their
 * lines through Add, which appends to memory or, once WriteTo or WriteToScratch has succeeded, to
 * a file that Text reads back. SnapshotFiles gathers name and byte pairs that HeaderText encodes
 * as hex, ParseHeader decodes and RestoreFiles puts on disk again. KeptRecordingName and
 * KeepRecordingIn give a finished text its file, and KeptRecordings lists such files.
 */
#include "platform/host/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/host/video_out.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderMark = "#@ ";
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::size_t kMostCopies = 100;

// Header values are written as hex so that a newline or blank inside them cannot split a line or a
// field: an "A" followed by a newline becomes 410a.
std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  return out;
}

std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // The end check catches a pair that is only half hex: for "4g" from_chars succeeds on the 4
    // alone and stops one character early.
    if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

// A name a recording may put files under: no path, nothing hidden.
bool PlainFileName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.size() <= 255;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Sixteen digits at most, without leading zeros: 255 gives "ff". to_chars writes no terminator, so
// the string is built from the end pointer.
std::string Hex64(std::uint64_t value) {
  char buffer[17];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  return std::string(buffer, end);
}

}  // namespace

std::uint64_t RunFingerprint() {
  const MachineState& m = Machine();
  std::uint64_t h = VideoFingerprint();
  // Multiplying carries differences only towards the high bits; the shift brings them back down.
  // The result depends on the order of the mix calls, so changing their order or content makes the
  // checks in existing recordings fail to match.
  const auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  mix(m.timer_interrupts);
  mix(PeekD(kBiosDataSeg, kBdaTickCount));
  // Head in bits 0 to 15, tail from bit 16: head 0x1E and tail 0x20 give 0x20001E.
  mix(PeekW(kBiosDataSeg, kBdaKeyHead) | std::uint64_t{PeekW(kBiosDataSeg, kBdaKeyTail)} << 16);
  // The casts to 16 bits keep a negative coordinate from spreading its sign bits over the
  // neighbouring fields.
  mix(std::uint64_t(std::uint16_t(m.mouse.x)) | std::uint64_t(std::uint16_t(m.mouse.y)) << 16 |
      std::uint64_t{m.mouse.buttons} << 32);
  return h;
}

std::string HeaderText(const RecordingHeader& header) {
  std::string text = "# A recorded run of " + header.program + ": `" + header.program +
                     " --replay FILE` plays it back.\n";
  const auto line = [&text](std::string_view key, const std::string& value) {
    text.append(kHeaderMark).append(key).append(" ").append(value).append("\n");
  };
  line("program", header.program);
  line("clock", std::to_string(header.clock));
  for (const std::string& argument : header.arguments) line("argument", Hex(argument));
  for (const auto& [name, value] : header.values) line("value", name + " " + Hex(value));
  if (!header.printer.empty()) line("printer", Hex(header.printer));
  for (const auto& [name, bytes] : header.files) line("file", name + " " + Hex(bytes));
  for (const auto& [name, bytes] : header.state_files) line("state", name + " " + Hex(bytes));
  return text;
}

// Lines without the mark are skipped, so a whole recording can be passed in, and unknown keys are
// ignored. Of repeated program, clock, printer or same-named value lines the last one counts,
// while arguments and files add up in order.
std::optional<RecordingHeader> ParseHeader(std::string_view text, std::string& error) {
  RecordingHeader header;
  bool program = false;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the text's end; `at` then lies past it and the loop
    // stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kHeaderMark)) continue;
    line.remove_prefix(kHeaderMark.size());
    const std::size_t space = std::min(line.find(' '), line.size());
    const std::string_view key = line.substr(0, space);
    const std::string_view rest = line.substr(std::min(space + 1, line.size()));
    const std::size_t split = std::min(rest.find(' '), rest.size());
    const std::string_view name = rest.substr(0, split);
    // Both readings are tried before the key is looked at, and a failed one matters only to keys
    // that use it. For "file A.DAT 4142" the name is A.DAT and the value "AB", while the whole
    // rest is no hex. A missing second field reads as an empty value.
    const auto value = Unhex(rest.substr(std::min(split + 1, rest.size())));
    const auto whole = Unhex(rest);
    bool ok = true;
    if (key == "program") {
      header.program = std::string(rest);
      program = true;
    } else if (key == "clock") {
      const auto [stop, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), header.clock);
      // The number must fill the rest of the line and lie within one day, so 86399 is the largest
      // accepted.
      ok = ec == std::errc() && stop == rest.data() + rest.size() && header.clock < 86400;
    } else if (key == "argument") {
      ok = whole.has_value();
      if (ok) header.arguments.push_back(*whole);
    } else if (key == "value") {
      ok = value.has_value() && name.starts_with("--");
      if (ok) header.values[std::string(name)] = *value;
    } else if (key == "printer") {
      ok = whole.has_value();
      if (ok) header.printer = *whole;
    } else if (key == "file") {
      // RestoreFiles joins these names to a directory unchecked, so a name with a slash or a
      // leading dot has to be refused here.
      ok = value.has_value() && PlainFileName(name);
      if (ok) header.files.emplace_back(std::string(name), *value);
    } else if (key == "state") {
      ok = value.has_value() && PlainFileName(name);
      if (ok) header.state_files.emplace_back(std::string(name), *value);
    }
    if (!ok) {
      error = "a faulty header line: " + std::string(key);
      return std::nullopt;
    }
  }
  if (!program) {
    error = "not a recording (no header)";
    return std::nullopt;
  }
  return header;
}

// PlainFileName goes first because front() needs a non-empty string. It would let "|lp" through,
// which has no slash, hence the second test: "OUT.PRN" is kept, while "|lp" and "/tmp/x" give the
// default.
std::string ReplayPrinter(const RecordingHeader& header, std::string_view default_file) {
  return PlainFileName(header.printer) && header.printer.front() != '|' ? header.printer
                                                                        : std::string(default_file);
}

// A directory that cannot be opened gives an empty list.
std::vector<std::pair<std::string, std::string>> SnapshotFiles(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  std::size_t total = 0;
  std::error_code ec;
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    // Only files of the directory itself, not links to others.
    if (entry.is_regular_file(ec) && !entry.is_symlink(ec) &&
        PlainFileName(entry.path().filename().string()) &&
        entry.file_size(ec) <= kLargestKeptFile) {
      names.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes the header, and the choice of files when space
  // runs out, the same for the same contents.
  std::sort(names.begin(), names.end());
  for (const fs::path& path : names) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that would pass the total is left out, but smaller ones after it may still fit.
    if (!in.bad() && total + bytes.size() <= kMostKeptBytes) {
      total += bytes.size();
      files.emplace_back(path.filename().string(), std::move(bytes));
    }
  }
  return files;
}

// Stops at the first fault and leaves the files already written. O_EXCL makes an existing file, or
// a name listed twice, such a fault.
bool RestoreFiles(const fs::path& dir,
                  const std::vector<std::pair<std::string, std::string>>& files,
                  std::string& error) {
  for (const auto& [name, bytes] : files) {
    const dos::UniqueFd fd(
        ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid() || !WriteAll(fd.get(), bytes)) {
      error = "cannot write " + (dir / name).string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

Recorder::Recorder(const RecordingHeader& header) : text_(HeaderText(header)) {}

// Opened for reading as well, since Text() reads the file back.
bool Recorder::WriteTo(const std::string& path) {
  return Start(dos::UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)));
}

bool Recorder::WriteToScratch() {
  const char* tmp = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is passed over in favour of /tmp.
  const std::string dir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  // O_TMPFILE makes a file without a name, which goes away when its descriptor is closed; O_EXCL
  // here means that it cannot be linked to a name later.
  dos::UniqueFd file(::open(dir.c_str(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600));
  // Without one the recording stays in memory.
  return file.valid() && Start(std::move(file));
}

// Writes out what memory holds so far, header included, so it has to come before further lines go
// to the file. When the file is not valid, Ok() turns false but Add keeps gathering lines in
// memory.
bool Recorder::Start(dos::UniqueFd file) {
  file_ = std::move(file);
  ok_ = file_.valid() && WriteAll(file_.get(), text_);
  if (ok_) text_ = std::string();
  return ok_;
}

// After one failed write nothing more is appended, so the file breaks off at that point instead of
// going on after a gap.
void Recorder::Add(const std::string& lines) {
  if (!file_.valid()) {
    text_ += lines;
  } else if (ok_) {
    ok_ = WriteAll(file_.get(), lines);
  }
}

std::string Recorder::Text() const {
  if (!file_.valid()) return text_;
  std::string text;
  std::array<char, 65536> buffer;
  for (off_t at = 0;;) {
    // pread takes its own offset and leaves the file position alone, so the next Add still writes
    // at the end.
    const ssize_t n = ::pread(file_.get(), buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

void Recorder::Note(const HostInput& input) {
  std::string lines;
  // any_ is needed because halt_ starts at 0, which could also be the first input's halt. Three
  // inputs in one halt give one `at`, one `check` and three input lines. The fingerprint covers
  // the keyboard buffer and the mouse, so moving this call to before or after an input takes
  // effect changes the check.
  if (!any_ || input.halt != halt_) {
    any_ = true;
    halt_ = input.halt;
    at_ = input.at;
    lines = "at " + std::to_string(input.at) + "\ncheck " + Hex64(RunFingerprint()) + "\n";
  }
  switch (input.kind) {
    case HostInput::Kind::Key: {
      char word[8];
      // The mask keeps the number to four digits, which fit the buffer: 0x1E61 is written as "key
      // 0x1E61".
      std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>(input.a & 0xFFFF));
      lines += std::string("key 0x") + word + "\n";
      break;
    }
    case HostInput::Kind::Shift:
      lines += "shift " + Hex64(static_cast<std::uint64_t>(input.a & 0xFF)) + "\n";
      break;
    case HostInput::Kind::Mouse:
      lines += "mouse " + std::to_string(input.a) + " " + std::to_string(input.b) + "\n";
      break;
    case HostInput::Kind::Buttons:
      lines += "buttons " + std::to_string(input.a) + "\n";
      break;
    case HostInput::Kind::Quit:
      lines += input.a != 0 ? "quit signal " + std::to_string(input.b) + "\n" : "quit close\n";
      break;
    case HostInput::Kind::Break:
      lines += "break\n";
      break;
  }
  Add(lines);
}

void Recorder::Finish(Ticks now) {
  // Whole milliseconds, rounded up, and one more, to be past the end.
  constexpr Ticks kTicksPerMs = kTimerClockHz / 1000;
  // Counts from at_, the moment of the last `at` line, or 0 without input; `now` must not lie
  // before it. No ticks gives 1 ms, one tick 2, exactly three milliseconds' worth 4. A fraction
  // dropped from kTicksPerMs only makes the wait longer.
  Add("wait " + std::to_string((now - at_ + kTicksPerMs - 1) / kTicksPerMs + 1) + "\n");
}

// A run of other characters becomes one '_', and none at the start: " Al  B.!" with score 1200
// gives "Al_B_", trimmed to "Al_B", then "Al_B-1200-" and the local date and time.
std::string KeptRecordingName(std::string_view player_cp437, std::int64_t score, std::time_t when) {
  std::string name;
  for (const char c : player_cp437) {
    if (name.size() == kMostNameChars) break;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (plain) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  // Command-line tools would take a leading '-' for an option. Trimming can use up the whole name,
  // as with "-_", so the fallback comes after it.
  while (!name.empty() && (name.back() == '_' || name.front() == '-')) {
    if (name.back() == '_')
      name.pop_back();
    else
      name.erase(0, 1);
  }
  if (name.empty()) name = "player";
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &local);
  return name + "-" + std::to_string(score) + "-" + date;
}

std::optional<fs::path> KeepRecordingIn(const fs::path& dir, const std::string& name,
                                        std::string_view text, std::string& error) {
  std::error_code ec;
  // The error is not looked at, because the open below fails if there is no directory.
  fs::create_directories(dir, ec);
  // The directory itself must not be a link to somewhere else.
  const dos::UniqueFd at(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!at.valid()) {
    error = "cannot use " + dir.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  for (std::size_t copy = 1; copy <= kMostCopies; ++copy) {
    const std::string file =
        name + (copy > 1 ? "-" + std::to_string(copy) : "") + std::string(kRecordingSuffix);
    // Opening relative to the descriptor keeps the file in the directory opened above, even if its
    // path is replaced meanwhile. O_EXCL tests for the name and creates it in one step, so two
    // programs cannot get the same file.
    const dos::UniqueFd fd(::openat(at.get(), file.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    // Only a taken name leads to another try: NAME.rec, then NAME-2.rec up to NAME-100.rec. Other
    // errors end the search at once.
    if (!fd.valid() && errno == EEXIST) continue;
    if (!fd.valid() || !WriteAll(fd.get(), text)) {
      error = "cannot write " + (dir / file).string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    return dir / file;
  }
  error = "too many recordings named " + name + " in " + dir.string();
  return std::nullopt;
}

std::vector<fs::path> KeptRecordings(const fs::path& dir) {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == kRecordingSuffix) {
      found.emplace_back(entry.last_write_time(ec), entry.path());
    }
  }
  // Pairs compare by time first, so files with equal times come in path order.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

}  // namespace pc
