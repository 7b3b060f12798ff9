/*
 * Moves the figures between memory and a data file with the user in the loop: record transfers run
 * through RepeatUntilDone, so a failure asks whether to try again or give up. The menu actions
 * take a name from the file dialog, hand it to WriteDataFile or ReadDataFile and clear the change
 * flags in App() when that succeeds. Saving fills a spare and then moves it onto the final name,
 * while loading puts each record straight into the live values.
 */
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
// The name of a save's own file until it is complete.
constexpr char kSparePrefix[] = "~LEDG";
constexpr char kSpareExtension[] = ".TMP";
constexpr int kSpareNames = 1000;

textui::KeyCode DataFileDialog(std::string_view title) {
  AppState& app = App();
  return textui::FileDialog(0, app.DialogColumn, kDialogAttr, kDialogHiliteAttr, kDataMask,
                            app.CurrentDir, app.DataFileName, title, textui::SortFiles);
}

// Number 7 gives ~LEDG007.TMP. The padding needs n within 0..999, because a fourth digit would
// make 3 - size wrap round to a huge length.
std::string SpareName(std::string_view directory, int n) {
  const std::string number = std::to_string(n);
  return std::string{directory} + kSparePrefix + std::string(3 - number.size(), '0') + number +
         kSpareExtension;
}

// Spares that a save cut short left behind; what is no file stays.
void RemoveSpares(std::string_view directory) {
  const std::string mask =
      std::string{directory} + kSparePrefix + "???" + std::string{kSpareExtension};
  dos::FindData found;
  for (dos::Result r = dos::FindFirst(mask, 0, found); r.ok(); r = dos::FindNext(found)) {
    dos::Delete(std::string{directory} + found.name);
  }
}

bool WriteRecords(std::uint16_t handle) {
  for (int i = 0; i < kDataRecordCount; ++i) {
    // The seek belongs to the repeated step: a failed transfer may have moved the file position,
    // so a retry of record 5 starts at byte 30 again.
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

// Records are stored into the live values as they arrive, so a cancel at record 10 leaves records
// 0 to 9 already replaced.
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

dos::Result CreateSpare(std::string_view directory, std::string& path) {
  for (int n = 0; n < kSpareNames; ++n) {
    path = SpareName(directory, n);
    const dos::Result r = dos::CreateNew(path);
    // A taken name is the one reason to try the next; other errors, such as a missing directory,
    // would meet the following names alike and are returned at once.
    if (r.error != dos::kFileExists) return r;
  }
  return dos::Result{0, dos::kAccessDenied};
}

textui::KeyCode SaveDataFile() {
  const textui::KeyCode key = DataFileDialog(kSaveTitle);
  if (key == pc::kKeyEnter) {
    textui::SetPlaceholderFile(App().DataFileName);
    // DataChanged is left alone here, whereas a load clears both flags.
    if (WriteDataFile(App().CurrentDir, App().DataFileName)) App().Unsaved = false;
  }
  return key;
}

textui::KeyCode LoadDataFile() {
  const textui::KeyCode key = DataFileDialog(kLoadTitle);
  if (key == pc::kKeyEnter) {
    textui::SetPlaceholderFile(App().DataFileName);
    if (ReadDataFile(App().CurrentDir, App().DataFileName)) {
      App().DataChanged = false;
      App().Unsaved = false;
    }
  }
  return key;
}

bool WriteDataFile(std::string_view directory, std::string_view name) {
  const std::string path = std::string{directory} + std::string{name};
  const bool replacing = dos::Exists(path);
  if (replacing && Ask(textui::MsgOverwrite) != kAnswerYes) return false;

  // The records go to a file of our own beside the one they replace, which
  // takes its place only once all of it is written and flushed: a full
  // disk, a Cancel or a crash midway leaves the old file as it was.
  const std::string where = replacing ? dos::ReplacementDirectory(path) : std::string{directory};
  // Removal has to come before CreateSpare, since the mask also matches the spare about to be
  // made.
  RemoveSpares(where);
  std::string spare;
  std::uint16_t handle = 0;
  const bool created = RepeatUntilDone([&] {
    const dos::Result r = CreateSpare(where, spare);
    // The value is a handle only on success; after a failure the function returns before handle is
    // used.
    handle = static_cast<std::uint16_t>(r.value);
    return IoResult(r);
  });
  if (!created) return false;

  bool saved = WriteRecords(handle);
  // Closing is tried once. If it fails, the error box still appears, but even Continue leaves the
  // save counted as failed, and the spare is deleted below.
  NoteResult(IoResult(dos::Close(handle)));
  if (DiskCheck() != 0) saved = false;
  if (saved) {
    saved = RepeatUntilDone(
        [&] { return IoResult(replacing ? dos::Replace(spare, path) : dos::Rename(spare, path)); });
  }
  if (!saved) dos::Delete(spare);
  ShowStatus(name, saved ? " saved. Choose a menu option" : " not saved. Choose a menu option");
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
  ShowStatus(name, loaded ? " loaded. Choose a menu option" : " not loaded. Choose a menu option");
  return loaded;
}

}  // namespace calc
