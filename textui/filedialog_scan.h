// The file dialog's two lists and how they are filled from a directory:
// the subdirectories (with "(Parent Dir)" for "..") and the files that
// match the mask. Entries whose name starts with "." are hidden and not
// listed. A directory that cannot be read, or vanishes, ends the scan with
// what was found so far.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textui {

// The most entries either list takes: what a 32 KiB list buffer of
// 13-byte names holds.
inline constexpr int kListCapacity = 32768 / 13;
inline constexpr std::string_view kParentDir = "(Parent Dir)";

struct FileListsState {
  std::vector<std::string> DirList;
  std::vector<std::string> FileList;
  int ListCapacity = kListCapacity;
  int LeftOut = 0;  // entries of the last scan that found no room in their list
};

// The one list state.
FileListsState& FileLists();
void ResetFileLists();

// True when a directory search for pattern finds anything at all.
bool PathExists(std::string_view pattern);

// Fills both lists from path (ending in "/"): directories in the order the
// directory gives them, files matching mask in that order or, when sorted,
// in ascending order without regard to case. Entries beyond ListCapacity
// are dropped and counted in LeftOut.
void ScanDirectory(std::string_view path, std::string_view mask, bool sorted);

}  // namespace textui
