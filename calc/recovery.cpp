/*
 * Writes unsaved figures to a recovery file and offers that file at a later start.
 * WriteRecoveryFile stores the data and leaves its location in a small note in the program's own
 * directory. OfferRecoveryFile, called from the main menu's start, reads and deletes that note
 * and, after a yes, loads the file into the shared AppState.
 */
#include "calc/recovery.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "calc/app_state.h"
#include "calc/data_actions.h"
#include "calc/datafile.h"
#include "calc/disk_check.h"
#include "platform/dos.h"
#include "textui/msgbox.h"

namespace calc {
namespace {

namespace dos = pc::dos;

constexpr std::string_view kDataExtension = ".LDG";
constexpr std::string_view kRecoveryMark = "-SAVE";
constexpr std::string_view kDefaultStem = "LEDGERLY";
// In the program's own directory: the path of the last recovery file, or
// only its name when it lies in that directory too, so that the note still
// holds where the directory's files are copied (a replay's state).
constexpr std::string_view kNoteName = "recovery";
constexpr std::size_t kNoteLimit = 4096;

constexpr std::string_view kOffer[] = {"01", "^F holds figures", "that were not saved.",
                                       "Do you want to load them?"};
constexpr auto kOfferList = textui::MakeList<textui::ListBytesFor(kOffer)>(kOffer);
constexpr textui::StringList MsgRecovery{kOfferList};

std::uint16_t Handle(const dos::Result& r) { return static_cast<std::uint16_t>(r.value); }

// The file `name` in `directory`, written whole into a spare of the data
// save's kind before it takes the name.
bool WriteIn(const std::string& directory, const std::string& name) {
  std::string spare;
  const dos::Result made = CreateSpare(directory, spare);
  if (!made.ok()) return false;
  bool ok = true;
  for (int i = 0; ok && i < kDataRecordCount; ++i) ok = WriteDataRecord(Handle(made), i) == 0;
  // The call stands before "&& ok" so that the commit, and likewise the close below, runs even
  // after a failed write. Otherwise the handle would stay open.
  ok = dos::Commit(Handle(made)).ok() && ok;
  ok = dos::Close(Handle(made)).ok() && ok;
  const std::string path = directory + name;
  // The finished spare takes the final name only if every step succeeded, so a failed write leaves
  // an earlier recovery file as it was.
  if (ok) ok = (dos::Exists(path) ? dos::Replace(spare, path) : dos::Rename(spare, path)).ok();
  if (!ok) dos::Delete(spare);
  return ok;
}

void WriteNote(const std::string& text) {
  const std::string own = dos::StateDirectory();
  if (own.empty()) return;
  const std::string note = own + std::string{kNoteName};
  // An empty text means that there is nothing to offer, so the note is removed.
  if (text.empty()) {
    dos::Delete(note);
    return;
  }
  const dos::Result made = dos::Create(note);
  if (!made.ok()) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  dos::Write(Handle(made), std::span(bytes, text.size()));
  dos::Close(Handle(made));
}

std::string ReadNote() {
  const std::string own = dos::StateDirectory();
  if (own.empty()) return {};
  const dos::Result opened = dos::Open(own + std::string{kNoteName}, dos::Access::Read);
  if (!opened.ok()) return {};
  std::array<std::uint8_t, kNoteLimit> bytes{};
  const dos::Result read = dos::Read(Handle(opened), bytes);
  dos::Close(Handle(opened));
  // Only the bytes actually read count, and at most kNoteLimit of them.
  return read.ok() ? std::string(bytes.begin(), bytes.begin() + read.value) : std::string{};
}

}  // namespace

std::string RecoveryFileName() {
  std::string_view stem = App().DataFileName;
  // Cuts at the last point: "BUDGET.LDG" gives "BUDGET-SAVE.LDG", and an empty name gives
  // "LEDGERLY-SAVE.LDG".
  if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos) {
    stem = stem.substr(0, dot);
  }
  if (stem.empty()) stem = kDefaultStem;
  return std::string{stem} + std::string{kRecoveryMark} + std::string{kDataExtension};
}

std::string WriteRecoveryFile() {
  const std::string name = RecoveryFileName();
  std::string directory;
  // The data file's directory is tried only when a file has been named. If that is not so or the
  // writing fails, the program's own directory is next, and an empty result means neither worked.
  if (!App().DataFileName.empty() && WriteIn(App().CurrentDir, name)) {
    directory = App().CurrentDir;
  } else if (const std::string own = dos::StateDirectory(); !own.empty() && WriteIn(own, name)) {
    directory = own;
  } else {
    return {};
  }
  WriteNote(directory == dos::StateDirectory() ? name : directory + name);
  return directory + name;
}

void OfferRecoveryFile() {
  std::string path = ReadNote();
  // The note goes before the question is asked, so a file is offered once, whatever the answer.
  // The recovery file itself is not deleted here.
  WriteNote("");
  if (!path.empty() && path.find('/') == std::string::npos) path = dos::StateDirectory() + path;
  if (path.empty() || path.back() == '/' || !dos::Exists(path)) return;
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  textui::SetPlaceholderFile(name);
  if (Ask(MsgRecovery) != kAnswerYes) return;
  AppState& app = App();
  // AppState takes the new name and directory only after a successful read.
  if (!ReadDataFile(path.substr(0, slash + 1), name)) return;
  app.CurrentDir = path.substr(0, slash + 1);
  app.DataFileName = name;
  // The loaded figures count as changed, so quitting asks whether to save them.
  app.DataChanged = true;
  app.Unsaved = true;
}

}  // namespace calc
