#include "textui/wrap.h"

#include <string>
#include <string_view>

#include "textui/markup.h"

namespace textui {
namespace {

WrapState g_wrap;

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// VisibleLength for text of any length: a paragraph being joined may pass 255.
int Visible(std::string_view text) {
  int marks = 0;
  for (const char c : text) {
    marks += c == kHotMark || c == kEmphMark || c == kCentreMark;
  }
  return static_cast<int>(text.size()) - marks;
}

// True when text holds a character of a word, not only separators and the
// centring byte.
bool HasWord(std::string_view text) {
  for (const char c : text) {
    if (!IsSeparator(c) && c != kCentreMark) {
      return true;
    }
  }
  return false;
}

void Emit(std::vector<std::uint8_t>& out, std::string_view line) {
  // A line of a single long word plus its closing blank may pass what a
  // list entry holds; only the closing blanks go then.
  while (line.size() > kListItemMax && IsSeparator(line.back())) {
    line.remove_suffix(1);
  }
  line = line.substr(0, kListItemMax);
  out.push_back(static_cast<std::uint8_t>(line.size()));
  out.insert(out.end(), line.begin(), line.end());
}

// While s is too wide, its trailing separators, its last word and a tab
// before that word go to the front of pending. A word that would leave
// nothing behind stays: it is longer than the width.
void Break(std::string& s, std::string& pending, int width) {
  while (Visible(s) > width) {
    std::size_t cut = s.size();
    while (cut > 0 && IsSeparator(s[cut - 1])) {
      --cut;
    }
    while (cut > 0 && !IsSeparator(s[cut - 1])) {
      --cut;
    }
    if (cut > 0 && s[cut - 1] == '\t') {
      --cut;
    }
    if (!HasWord(std::string_view(s).substr(0, cut))) {
      return;
    }
    pending.insert(0, s, cut);
    s.resize(cut);
  }
}

// Emits pending as broken lines while it is too wide (all of it when
// flushing), leaving the rest pending.
void EmitPending(std::vector<std::uint8_t>& out, std::string& pending, int width, bool flush) {
  while (flush ? !pending.empty() : Visible(pending) > width) {
    std::string s = std::move(pending);
    pending.clear();
    Break(s, pending, width);
    Emit(out, s);
  }
}

// An indented or centred line; s is not empty.
bool StartsNewLine(std::string_view s) {
  return IsSeparator(s.front()) || s.front() == kCentreMark;
}

}  // namespace

WrapState& Wrap() { return g_wrap; }
void ResetWrap() { g_wrap = {}; }

void WrapText(StringList source, std::vector<std::uint8_t>& destination) {
  const int width = g_wrap.WrapWidth;
  destination.clear();
  std::string pending;
  for (int i = 0, n = ListCount(source); i < n; ++i) {
    std::string s(ListItemView(source, i));
    if (!s.empty() && s.back() != ' ') {
      s.push_back(' ');
    }
    if (!pending.empty() && s.empty()) {
      EmitPending(destination, pending, width, true);
    }
    if (!pending.empty()) {
      if (!StartsNewLine(s)) {
        s.insert(0, pending);
      } else {
        Emit(destination, pending);
      }
      pending.clear();
    }
    Break(s, pending, width);
    Emit(destination, s);
    EmitPending(destination, pending, width, false);
  }
  if (!pending.empty()) {
    Emit(destination, pending);
  }
  destination.push_back(kListEnd);
}

}  // namespace textui
