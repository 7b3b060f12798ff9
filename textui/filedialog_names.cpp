/*
 * Works on names and paths purely as character strings. The editing functions change the caller's
 * string in place, while the others return a view or a new string. Comparisons without case share
 * one ASCII upper-casing step, so extension matching and list order agree on which letters are the
 * same. Both shortening functions leave text that already fits unchanged.
 */
#include "textui/filedialog_names.h"

#include <algorithm>

namespace textui {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

bool RemoveChars(std::string& text, std::string_view set) {
  return std::erase_if(text, [set](char c) { return set.find(c) != std::string_view::npos; }) > 0;
}

std::string_view ExtensionOf(std::string_view source) {
  const std::size_t dot = source.find('.');
  return dot == std::string_view::npos ? source : source.substr(dot);
}

void SetExtension(std::string& name, std::string_view source) {
  const std::string_view extension = ExtensionOf(source);
  // Trailing dots go before the comparison: with source "*.txt", "notes.." becomes "notes.txt" and
  // "NOTES.TXT." ends as "NOTES.TXT".
  while (!name.empty() && name.back() == '.') {
    name.pop_back();
  }
  if (name.size() > extension.size() && EndsWithNoCase(name, extension)) {
    return;
  }
  name += extension;
}

std::string WithoutExtension(std::string_view name) {
  // Without a dot rfind gives npos, and substr then takes the whole name.
  return std::string(name.substr(0, name.rfind('.')));
}

void ShortenPath(std::string& path, std::size_t maxLen) {
  if (path.size() <= maxLen) {
    return;
  }
  const std::size_t a = path.find('/');
  const std::size_t b = a == std::string::npos ? a : path.find('/', a + 1);
  if (b == std::string::npos || b + 1 >= path.size()) {
    return;  // a single directory
  }
  path.replace(a + 1, b - a - 1, kEllipsis);
  // Index just past the dots and their "/". With maxLen 16, "/usr/local/share/doc/" becomes
  // "/.../local/share/doc/" (21 characters), then "/.../share/doc/" (15), and the loop stops.
  const std::size_t afterDots = a + 1 + kEllipsis.size() + 1;
  while (path.size() > maxLen) {
    const std::size_t end = path.find('/', afterDots);
    if (end == std::string::npos || end + 1 >= path.size()) {
      return;
    }
    path.erase(afterDots, end + 1 - afterDots);
  }
}

std::string ShortenName(std::string_view name, std::size_t width) {
  if (name.size() <= width) {
    return std::string(name);
  }
  if (width <= kEllipsis.size() + 1) {
    return std::string(name.substr(0, width));
  }
  const std::size_t room = width - kEllipsis.size();
  const std::size_t dot = name.rfind('.');
  // Without an extension the end of the name still tells names apart.
  std::size_t tail = dot != std::string_view::npos && dot > 0 ? name.size() - dot : room / 3;
  // The end gets at most half the room: "annual-report.txt" at width 12 has room 9 and tail 4, so
  // 5 characters of the start remain.
  tail = std::min(tail, room / 2);
  std::string shown(name.substr(0, room - tail));
  shown += kEllipsis;
  shown += name.substr(name.size() - tail);
  return shown;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Upper(x) == Upper(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return static_cast<unsigned char>(Upper(c)); };
  const auto toByte = [](char c) { return static_cast<unsigned char>(c); };
  if (std::ranges::lexicographical_compare(a, b, {}, upper, upper)) {
    return true;
  }
  // The byte comparison breaks ties, so "README" sorts before "readme" and two different names are
  // never equivalent.
  return EqualNoCase(a, b) && std::ranges::lexicographical_compare(a, b, {}, toByte, toByte);
}

}  // namespace textui
