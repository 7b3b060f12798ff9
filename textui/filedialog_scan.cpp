/*
 * Reads a directory in one pass and splits its entries between the two shared lists behind
 * FileLists(). A scan empties both lists first but leaves ListCapacity as it was set, and the
 * results stay until the next scan or reset. The mask and the sorting apply to files; directories
 * are listed whatever the mask says.
 */
#include "textui/filedialog_scan.h"

#include <algorithm>

#include "platform/dos.h"
#include "textui/filedialog_names.h"
#include "textui/mask.h"

namespace textui {
namespace {

constexpr std::uint8_t kFindAll = 0x3F;
constexpr std::uint8_t kFindEntries = 0x1F;  // files and directories, hidden ones too
constexpr std::string_view kAllNames = "*.*";

FileListsState g_file_lists;

bool Full(const std::vector<std::string>& list) {
  return static_cast<int>(list.size()) >= g_file_lists.ListCapacity;
}

void AddFile(std::string name, bool sorted) {
  std::vector<std::string>& files = g_file_lists.FileList;
  if (!sorted) {
    files.push_back(std::move(name));
    return;
  }
  // The search needs a list that is already sorted. ScanDirectory ensures that by starting empty
  // and passing the same flag for the whole scan.
  const auto at = std::ranges::lower_bound(
      files, name, [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
  files.insert(at, std::move(name));
}

}  // namespace

FileListsState& FileLists() { return g_file_lists; }
void ResetFileLists() { g_file_lists = {}; }

bool PathExists(std::string_view pattern) {
  pc::dos::FindData found;
  return pc::dos::FindFirst(pattern, kFindAll, found).ok();
}

void ScanDirectory(std::string_view path, std::string_view mask, bool sorted) {
  g_file_lists.DirList.clear();
  g_file_lists.FileList.clear();
  g_file_lists.LeftOut = 0;
  std::string expanded(mask);
  ExpandMask(expanded);

  std::string pattern(path);
  // Joined without a separator, which is why path must end in "/".
  pattern += kAllNames;
  pc::dos::FindData found;
  for (pc::dos::Result r = pc::dos::FindFirst(pattern, kFindEntries, found); r.ok();
       r = pc::dos::FindNext(found)) {
    if (found.name.starts_with('.') && found.name != "..") {
      continue;  // hidden, and "." itself
    }
    if ((found.attributes & pc::dos::kAttrDirectory) != 0) {
      if (Full(g_file_lists.DirList)) {
        ++g_file_lists.LeftOut;
      } else {
        g_file_lists.DirList.emplace_back(found.name == ".." ? std::string(kParentDir)
                                                             : found.name);
      }
    } else if (MaskMatches(expanded, found.name)) {
      // Room goes in search order, so a full sorted list holds the first files found, not the
      // first by name.
      if (Full(g_file_lists.FileList)) {
        ++g_file_lists.LeftOut;
      } else {
        AddFile(found.name, sorted);
      }
    }
  }
}

}  // namespace textui
