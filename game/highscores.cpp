#include "game/highscores.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "game/exit.h"
#include "game/hands.h"
#include "game/input.h"
#include "game/screenservices.h"
#include "platform/dos.h"
#include "platform/program.h"

namespace game {

namespace {

constexpr std::size_t kFileBytes = kScoreBytes + kNameBytes;
constexpr std::size_t kTextBuffer = 1001;
constexpr int kEntryBoxWidth = 400;
constexpr int kEntryBoxHeight = 40;
constexpr int kNameInputX = 188;
constexpr int kNameInputY = 30;
constexpr int kListBoxWidth = 386;
constexpr int kListBoxHeight = 112;

HighScoresState g_high_scores;

using FileImage = std::array<std::uint8_t, kFileBytes>;

FileImage ToBytes() {
  FileImage bytes{};
  for (int i = 0; i < kHighScoreEntries; ++i) {
    const auto score = static_cast<std::uint32_t>(g_high_scores.scores[i]);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(score >> (8 * b));
    for (int c = 0; c < kNameField; ++c) {
      bytes[kScoreBytes + i * kNameField + c] =
          static_cast<std::uint8_t>(g_high_scores.names[i][c]);
    }
  }
  return bytes;
}

void FromBytes(const FileImage& bytes) {
  for (int i = 0; i < kHighScoreEntries; ++i) {
    std::uint32_t score = 0;
    for (int b = 0; b < 4; ++b) score |= std::uint32_t{bytes[i * 4 + b]} << (8 * b);
    g_high_scores.scores[i] = static_cast<std::int32_t>(score);
    for (int c = 0; c < kNameField; ++c) {
      g_high_scores.names[i][c] = static_cast<char>(bytes[kScoreBytes + i * kNameField + c]);
    }
  }
}

// The name as shown: up to its zero byte, at most 20 characters, with control
// characters of a damaged file shown as spaces so they cannot break the box.
std::string ShownName(const NameField& field) {
  std::string name;
  for (int c = 0; c < kNameLength && field[c] != '\0'; ++c) {
    const auto ch = static_cast<unsigned char>(field[c]);
    name.push_back(ch < ' ' ? ' ' : field[c]);
  }
  return name;
}

void StoreName(NameField& field, const std::string& name) {
  field.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kNameLength), field.begin());
  field[kNameLength] = '\0';
}

// The list as the pop-up shows it, every line centred.
std::string HighScoresText() {
  std::string text = "^HIGH SCORES\n\n";
  for (int i = 0; i < kHighScoreEntries; ++i) {
    char score[16];
    std::snprintf(score, sizeof score, "%9ld", static_cast<long>(g_high_scores.scores[i]));
    text += "^" + ShownName(g_high_scores.names[i]) + "               " + score + "\n";
  }
  text += "\n^Press a key or click the mouse\n";
  return text;
}

constexpr char kSpareFile[] = "ZANDOLE.~CF";
// What a file holds past the table is kept; beyond this it is not read.
constexpr std::size_t kTailLimit = 0x10000;

bool WriteAll(std::uint16_t handle, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  const pc::dos::Result r = pc::dos::Write(handle, bytes);
  return r.ok() && r.value == bytes.size();
}

// The scores and the names, each in one write, as the game always wrote them.
bool WriteTable(std::uint16_t handle, const FileImage& bytes) {
  const bool scores = WriteAll(handle, std::span(bytes).first(kScoreBytes));
  return WriteAll(handle, std::span(bytes).subspan(kScoreBytes)) && scores;
}

std::vector<std::uint8_t> ReadTail(std::uint16_t handle) {
  std::vector<std::uint8_t> tail(kTailLimit);
  const bool at =
      pc::dos::Seek(handle, static_cast<std::int32_t>(kFileBytes), pc::dos::Origin::Start).ok();
  const pc::dos::Result read = pc::dos::Read(handle, tail);
  tail.resize(at && read.ok() ? read.value : 0);
  return tail;
}

// Where no spare can be made: over the old file, as a last resort.
void SaveInPlace(const FileImage& bytes) {
  pc::dos::Result opened = pc::dos::Open(kConfigFile, pc::dos::Access::ReadWrite);
  if (opened.error == pc::dos::kFileNotFound) opened = pc::dos::Create(kConfigFile);
  if (!opened.ok()) return;
  const auto handle = static_cast<std::uint16_t>(opened.value);
  WriteTable(handle, bytes);
  pc::dos::Close(handle);
}

}  // namespace

HighScoresState& HighScores() { return g_high_scores; }
void ResetHighScores() { g_high_scores = {}; }

void FreshHighScores() {
  g_high_scores.scores.fill(0);
  for (NameField& name : g_high_scores.names) StoreName(name, "");
}

void ReadHighScores() {
  g_high_scores.read = true;
  FileImage bytes{};
  const pc::dos::Result opened = pc::dos::Open(kConfigFile, pc::dos::Access::Read);
  if (!opened.ok()) {
    FreshHighScores();
    return;
  }
  const auto handle = static_cast<std::uint16_t>(opened.value);
  // A short file leaves its missing bytes zero; only an error makes the table fresh.
  const bool ok = pc::dos::Read(handle, std::span(bytes).first(kScoreBytes)).ok() &&
                  pc::dos::Read(handle, std::span(bytes).subspan(kScoreBytes)).ok();
  pc::dos::Close(handle);
  if (ok) {
    FromBytes(bytes);
  } else {
    FreshHighScores();
  }
}

void SaveHighScores() {
  if (!g_high_scores.read) return;
  const FileImage bytes = ToBytes();
  std::vector<std::uint8_t> tail;
  pc::dos::Result opened = pc::dos::Open(kConfigFile, pc::dos::Access::ReadWrite);
  const bool replacing = opened.ok();
  if (replacing) {
    const auto handle = static_cast<std::uint16_t>(opened.value);
    const pc::dos::Result info = pc::dos::GetDeviceInfo(handle);
    if (info.ok() && (info.value & pc::dos::kDevIsDevice) != 0) {
      WriteTable(handle, bytes);  // a device has no place for a spare
      pc::dos::Close(handle);
      return;
    }
    tail = ReadTail(handle);
    pc::dos::Close(handle);
  } else if (opened.error != pc::dos::kFileNotFound) {
    return;
  }
  // The new table goes to a spare beside the file, which takes its place
  // only once all of it is on the disk: a kill midway leaves the old file.
  const std::string spare = pc::dos::ReplacementDirectory(kConfigFile) + kSpareFile;
  pc::dos::Delete(spare);  // left by a save cut short
  const pc::dos::Result created = pc::dos::CreateNew(spare);
  if (!created.ok()) {
    SaveInPlace(bytes);
    return;
  }
  const auto handle = static_cast<std::uint16_t>(created.value);
  bool written =
      WriteTable(handle, bytes) && WriteAll(handle, tail) && pc::dos::Commit(handle).ok();
  written = pc::dos::Close(handle).ok() && written;
  if (written) {
    written =
        (replacing ? pc::dos::Replace(spare, kConfigFile) : pc::dos::Rename(spare, kConfigFile))
            .ok();
  }
  if (!written) pc::dos::Delete(spare);
}

int EnterHighScore() {
  const std::int32_t score = Hands().Score;
  auto& scores = g_high_scores.scores;
  const auto place =
      std::find_if(scores.begin(), scores.end(), [score](std::int32_t s) { return s < score; });
  if (place == scores.end()) return 0;
  const auto i = static_cast<std::size_t>(place - scores.begin());
  for (std::size_t j = kHighScoreEntries - 1; j > i; --j) {
    scores[j] = scores[j - 1];
    g_high_scores.names[j] = g_high_scores.names[j - 1];
  }
  scores[i] = score;
  g_high_scores.names[i].fill('\0');

  const ScreenServices& screens = *Screens();
  const std::uint8_t colors = screens.PopUpColors();
  screens.ShowMessageBox(-1, -1, kEntryBoxWidth, kEntryBoxHeight,
                         "^CONGRATULATIONS!\n^You've made the high score list!\n\n"
                         "^Enter your name:                    ",
                         true, colors);
  std::string name;
  while (screens.ReadLine(screens.PopUpX() + kNameInputX, screens.PopUpY() + kNameInputY, name,
                          kNameLength, colors) != kEnterKey) {
  }
  StoreName(g_high_scores.names[i], name);
  screens.ClosePopUp();
  pc::KeepRecording(name, score);
  return 1;
}

void ShowScores() {
  const std::string text = HighScoresText();
  if (text.size() + 1 > kTextBuffer)
    GameExit("ShowScores(): Buffer too small! We've trashed memory!");
  const ScreenServices& screens = *Screens();
  screens.ShowMessageBox(-1, -1, kListBoxWidth, kListBoxHeight, text, true, screens.PopUpColors());
  WaitKeyOrClick();
  screens.ClosePopUp();
}

}  // namespace game
