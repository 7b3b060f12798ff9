// Recorded runs: the input the host handed a program, with the moment of
// each, written as a script that a headless run or a replay carries out
// again; the header says what else the run was started with.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/unique_fd.h"
#include "platform/machine.h"

namespace pc {

// What a replay compares with the recording at each moment of input: the
// screen, the interrupts so far, the BIOS tick, the keyboard buffer, the mouse.
std::uint64_t RunFingerprint();

// What a run was started with, besides its input.
struct RecordingHeader {
  std::string program;
  std::uint32_t clock = 0;                                 // seconds of the day
  std::vector<std::string> arguments;                      // the program's, in code page 437
  std::map<std::string, std::string, std::less<>> values;  // its own options
  std::string printer;  // the printer's destination, as chosen; empty for the default
  // The files of its game directory at the start: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // The files of its state directory at the start (a recovery file the
  // program offers to load), likewise.
  std::vector<std::pair<std::string, std::string>> state_files;
};

// The header as the script's first lines (comments to the script language).
std::string HeaderText(const RecordingHeader& header);
// The header of a recording; nullopt with a message when it has none or a
// faulty one.
std::optional<RecordingHeader> ParseHeader(std::string_view text, std::string& error);

// Where a replay prints when its command line does not say: the recorded
// file when it is a plain name in the current directory, else the default
// file. A recording never names a command to run or a path to write.
std::string ReplayPrinter(const RecordingHeader& header, std::string_view default_file);

// The small files of a directory, for a recording's header: regular files
// only, none larger than kLargestKeptFile, kMostKeptBytes at most together.
inline constexpr std::size_t kLargestKeptFile = 64 * 1024;
inline constexpr std::size_t kMostKeptBytes = 256 * 1024;
std::vector<std::pair<std::string, std::string>> SnapshotFiles(const std::filesystem::path& dir);
// Writes them into an empty directory; false with a message on a fault.
bool RestoreFiles(const std::filesystem::path& dir,
                  const std::vector<std::pair<std::string, std::string>>& files,
                  std::string& error);

// Writes each input as the script's lines, as it comes: an `at` line and a
// `check` for the first input of a halt, then one line for each input. With
// a file each line reaches it at once, so a run ended by a signal or a crash
// leaves what it did so far.
class Recorder {
 public:
  explicit Recorder(const RecordingHeader& header);

  // Into this file, created or emptied, instead of memory; false when it
  // cannot be.
  bool WriteTo(const std::string& path);
  // Into an unnamed file of the temporary directory: a recording kept only
  // for a high score then takes no memory however long the run.
  bool WriteToScratch();
  void Note(const HostInput& input);
  // The run ended at `now`: a `wait` that takes a replay there, so that it
  // ends as the run did, also where the program waited once more on its way.
  void Finish(Ticks now);
  // What was recorded so far, read back from the file when there is one.
  std::string Text() const;
  // False once a write to the file failed.
  bool Ok() const { return ok_; }

 private:
  bool Start(dos::UniqueFd file);
  void Add(const std::string& lines);

  std::string text_;
  dos::UniqueFd file_;
  std::uint64_t halt_ = 0;
  Ticks at_ = 0;
  bool any_ = false;
  bool ok_ = true;
};

// The name of a kept recording: the player's name made safe for a file
// (letters, digits, '-' and '_'; kMostNameChars of them at most), the score,
// the date and time.
inline constexpr std::size_t kMostNameChars = 24;
std::string KeptRecordingName(std::string_view player_cp437, std::int64_t score, std::time_t when);
// Creates `dir` and a new file `name` there with `text`, never through a link
// and never over an existing file (a number is added to the name instead).
// Returns the file's path, or nullopt with a message.
std::optional<std::filesystem::path> KeepRecordingIn(const std::filesystem::path& dir,
                                                     const std::string& name, std::string_view text,
                                                     std::string& error);
// The kept recordings of a directory, oldest first.
std::vector<std::filesystem::path> KeptRecordings(const std::filesystem::path& dir);
inline constexpr std::string_view kRecordingSuffix = ".rec";

}  // namespace pc
