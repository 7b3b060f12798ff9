#include "calc/data_actions.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "calc/app_state.h"
#include "calc/datafile.h"
#include "calc/disk_check.h"
#include "calc/title_screen.h"
#include "platform/dos.h"
#include "textui/filedialog.h"
#include "textui/msgbox.h"
#include "textui/ui_text.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr std::string_view kDataMask = "*.LDG";
constexpr std::string_view kSaveTitle = "\x0BSave data file";
constexpr std::string_view kLoadTitle = "\x0ALoad data file";
// Names of a save's own files: a new file until it is complete, the copy of
// an old one until the save is over.
constexpr char kSparePrefix[] = "~LEDG";
constexpr char kSpareExtension[] = ".TMP";
constexpr int kSpareNames = 1000;
constexpr std::size_t kCopyChunk = 4096;

textui::KeyCode DataFileDialog(std::string_view title) {
  AppState& app = App();
  return textui::FileDialog(0, app.DialogColumn, kDialogAttr, kDialogHiliteAttr, kDataMask,
                            app.CurrentDir, app.DataFileName, title, textui::SortFiles);
}

// A name in the directory that no file has, for a file of our own.
std::string SpareName(std::string_view directory) {
  std::string path;
  for (int n = 0; n < kSpareNames; ++n) {
    const std::string number = std::to_string(n);
    path = std::string{directory} + kSparePrefix + std::string(3 - number.size(), '0') + number +
           kSpareExtension;
    if (!dos::Exists(path)) break;
  }
  return path;
}

// How a copy ended: Refused when the user cancelled before `to` was opened,
// Failed when he cancelled later.
enum class Copy { Done, Refused, Failed };

// Copies the file at `from` into `to` (created, or truncated where it is)
// and flushes it.
Copy CopyFile(const std::string& from, const std::string& to) {
  std::uint16_t in = 0;
  if (!RepeatUntilDone([&] {
        const dos::Result r = dos::Open(from, dos::Access::Read);
        in = static_cast<std::uint16_t>(r.value);
        return IoResult(r);
      })) {
    return Copy::Refused;
  }
  std::uint16_t out = 0;
  if (!RepeatUntilDone([&] {
        const dos::Result r = dos::Create(to);
        out = static_cast<std::uint16_t>(r.value);
        return IoResult(r);
      })) {
    dos::Close(in);
    return Copy::Refused;
  }
  std::array<std::uint8_t, kCopyChunk> chunk{};
  std::int32_t offset = 0;
  bool copied = true;
  for (std::size_t got = chunk.size(); copied && got == chunk.size();
       offset += static_cast<std::int32_t>(got)) {
    copied = RepeatUntilDone([&] {
      const dos::Result at = dos::Seek(in, offset, dos::Origin::Start);
      if (!at.ok()) return IoResult(at);
      const dos::Result r = dos::Read(in, chunk);
      got = r.value;
      return dos::IoResultOf(r.error, dos::Operation::Read);
    });
    if (copied && got > 0) {
      copied = RepeatUntilDone([&] {
        const dos::Result at = dos::Seek(out, offset, dos::Origin::Start);
        if (!at.ok()) return IoResult(at);
        const dos::Result r = dos::Write(out, std::span{chunk}.first(got));
        if (!r.ok()) return dos::IoResultOf(r.error, dos::Operation::Write);
        return r.value == got ? std::uint16_t{0} : dos::kIoDiskFull;
      });
    }
  }
  if (copied) {
    copied = RepeatUntilDone(
        [out] { return dos::IoResultOf(dos::Commit(out).error, dos::Operation::Write); });
  }
  dos::Close(in);
  NoteResult(IoResult(dos::Close(out)));
  if (DiskCheck() != 0) copied = false;
  return copied ? Copy::Done : Copy::Failed;
}

// Puts the copy of the old file back after a failed save. Should that fail
// too, the copy takes the old file's name, and failing that it stays.
void PutBack(const std::string& copy, const std::string& path) {
  if (CopyFile(copy, path) == Copy::Done) {
    dos::Delete(copy);
  } else if (dos::Delete(path).ok()) {
    dos::Rename(copy, path);
  }
}

bool WriteRecords(std::uint16_t handle) {
  for (int i = 0; i < kDataRecordCount; ++i) {
    const bool written = RepeatUntilDone([handle, i] {
      const dos::Result at =
          dos::Seek(handle, static_cast<std::int32_t>(i * kDataRecordSize), dos::Origin::Start);
      return at.ok() ? WriteDataRecord(handle, i) : IoResult(at);
    });
    if (!written) return false;
  }
  return RepeatUntilDone(
      [handle] { return dos::IoResultOf(dos::Commit(handle).error, dos::Operation::Write); });
}

bool ReadRecords(std::uint16_t handle) {
  for (int i = 0; i < kDataRecordCount; ++i) {
    const bool read = RepeatUntilDone([handle, i] {
      const dos::Result at =
          dos::Seek(handle, static_cast<std::int32_t>(i * kDataRecordSize), dos::Origin::Start);
      return at.ok() ? ReadDataRecord(handle, i) : IoResult(at);
    });
    if (!read) return false;
  }
  return true;
}

}  // namespace

textui::KeyCode SaveDataFile() {
  const textui::KeyCode key = DataFileDialog(kSaveTitle);
  if (key == textui::key::Enter) {
    textui::SetPlaceholderFile(App().DataFileName);
    WriteDataFile(App().CurrentDir, App().DataFileName);
  }
  return key;
}

textui::KeyCode LoadDataFile() {
  const textui::KeyCode key = DataFileDialog(kLoadTitle);
  if (key == textui::key::Enter) {
    textui::SetPlaceholderFile(App().DataFileName);
    if (ReadDataFile(App().CurrentDir, App().DataFileName)) App().DataChanged = false;
  }
  return key;
}

bool WriteDataFile(std::string_view directory, std::string_view name) {
  const std::string path = std::string{directory} + std::string{name};
  const bool replacing = dos::Exists(path);
  if (replacing && Ask(textui::MsgOverwrite) != kAnswerYes) return false;

  // A new file is written under a spare name and takes its own once it is
  // complete. An old one is written where it is, so that it keeps its
  // permissions and a link keeps its target; a copy of it made first is
  // put back if the save fails.
  const std::string spare = SpareName(directory);
  if (replacing) {
    const Copy copy = CopyFile(path, spare);
    if (copy != Copy::Done) {
      dos::Delete(spare);
      if (copy == Copy::Refused) return false;
      ShowStatus(std::string{name} + " not saved. Choose a menu option");
      return false;
    }
  }
  const std::string& target = replacing ? path : spare;
  std::uint16_t handle = 0;
  const bool created = RepeatUntilDone([&] {
    const dos::Result r = dos::Create(target);
    handle = static_cast<std::uint16_t>(r.value);
    return IoResult(r);
  });
  if (!created) {
    dos::Delete(spare);  // the old file was not opened: it is as it was
    return false;
  }

  bool saved = WriteRecords(handle);
  NoteResult(IoResult(dos::Close(handle)));
  if (DiskCheck() != 0) saved = false;
  if (replacing) {
    if (saved) {
      NoteResult(IoResult(dos::Delete(spare)));
      DiskCheck();  // the data is saved whatever the answer
    } else {
      PutBack(spare, path);
    }
  } else {
    if (saved) saved = RepeatUntilDone([&] { return IoResult(dos::Rename(spare, path)); });
    if (!saved) dos::Delete(spare);
  }
  ShowStatus(std::string{name} +
             (saved ? " saved. Choose a menu option" : " not saved. Choose a menu option"));
  return saved;
}

bool ReadDataFile(std::string_view directory, std::string_view name) {
  const std::string path = std::string{directory} + std::string{name};
  if (!dos::Exists(path)) {
    Ask(textui::MsgFileMissing);
    return false;
  }
  std::uint16_t handle = 0;
  const bool opened = RepeatUntilDone([&] {
    const dos::Result r = dos::Open(path, dos::Access::Read);
    handle = static_cast<std::uint16_t>(r.value);
    return IoResult(r);
  });
  if (!opened) return false;

  const bool loaded = ReadRecords(handle);
  NoteResult(IoResult(dos::Close(handle)));
  DiskCheck();  // the values are in memory whatever the answer
  ShowStatus(std::string{name} +
             (loaded ? " loaded. Choose a menu option" : " not loaded. Choose a menu option"));
  return loaded;
}

}  // namespace calc
