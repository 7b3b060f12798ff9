/*
 * Matches file names against DOS-style masks in two steps: ExpandMask rewrites "*" as runs of "?"
 * in place, then MaskMatches compares base and extension separately. MaskMatches gives "*" no
 * special meaning, so a mask must be expanded before it is used.
 */
#include "textui/mask.h"

#include <algorithm>

namespace textui {
namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::string_view kBaseRun = "????????";
constexpr std::string_view kExtensionRun = "???";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct Parts {
  std::string_view base;
  std::string_view extension;
  bool dotted = false;
};

Parts SplitAt(std::string_view text, std::size_t dot) {
  if (dot == std::string_view::npos) {
    return {text, {}, false};
  }
  return {text.substr(0, dot), text.substr(dot + 1), true};
}

// One part of the mask against the same part of the name. With
// `shorterName`, the name may end early where the mask goes on with "?".
bool PartMatches(std::string_view mask, std::string_view name, std::size_t fullWidth,
                 bool shorterName) {
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (i == name.size()) {
      return shorterName && std::all_of(mask.begin() + static_cast<std::ptrdiff_t>(i), mask.end(),
                                        [](char c) { return c == '?'; });
    }
    if (mask[i] != '?' && Upper(mask[i]) != Upper(name[i])) {
      return false;
    }
  }
  // A longer host name part is covered only by a wildcard that fills the part.
  return name.size() == mask.size() ||
         (name.size() > mask.size() && mask.size() == fullWidth && mask.back() == '?');
}

}  // namespace

void ExpandMask(std::string& mask) {
  const std::size_t dot = mask.find('.');
  const std::size_t star = mask.find('*');
  if (star != std::string::npos && dot != std::string::npos && star < dot) {
    std::string base = mask.substr(0, star);
    base += kBaseRun;
    base += mask.substr(star + 1, dot - star - 1);
    base.resize(kBaseWidth);
    mask = base + mask.substr(dot);
  }
  // The search can go on from the same place because the inserted run holds no "*".
  for (std::size_t at = mask.find('*'); at != std::string::npos; at = mask.find('*', at)) {
    mask.replace(at, 1, kExtensionRun);
  }
  const std::size_t newDot = mask.find('.');
  if (newDot != std::string::npos && mask.size() > newDot + 1 + kExtensionWidth) {
    mask.resize(newDot + 1 + kExtensionWidth);
  }
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  const Parts m = SplitAt(mask, mask.find('.'));
  // The mask is split at its first dot but the name at its last, so "A.B.TXT" has the base "A.B".
  const Parts n = SplitAt(name, name.rfind('.'));
  if (m.dotted != n.dotted) {
    return false;
  }
  return PartMatches(m.base, n.base, kBaseWidth, n.dotted) &&
         PartMatches(m.extension, n.extension, kExtensionWidth, false);
}

}  // namespace textui
