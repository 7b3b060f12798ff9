// Kept recordings: the program's call, the host's keeper behind it.
#include <utility>

#include "platform/program.h"

namespace pc {
namespace {

RecordingKeeper g_keeper;

}  // namespace

void KeepRecording(std::string_view player, std::int64_t score) {
  if (g_keeper) g_keeper(player, score);
}

void SetRecordingKeeper(RecordingKeeper keeper) { g_keeper = std::move(keeper); }

}  // namespace pc
