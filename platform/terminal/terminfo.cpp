/*
 * Asks terminfo which entry to use and how it sends black, loading an entry with setupterm and
 * dropping it with del_curterm before returning. DirectColourEntry yields a name, or empty for
 * $TERM's own entry, the form BlackAsRgb takes as its argument.
 */
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace pc::terminal {
namespace {

// Passing &error makes setupterm return on a missing entry instead of printing a message and
// exiting. `rgb` is written only on success.
bool HasEntry(const char* name, bool& rgb) {
  int error = 0;
  if (setupterm(name, STDOUT_FILENO, &error) != OK) {
    return false;
  }
  rgb = tigetflag("RGB") > 0;
  del_curterm(cur_term);
  return true;
}

// Colours with one component 1, above any entry's palette indices.
constexpr int kGreenOne = 0x000100;
constexpr int kRedOne = 0x010000;

// What a colour capability sends for a colour, or empty.
std::string Sent(const char* capability, int colour) {
  // tiparm's result lies in a buffer the next call reuses, hence the copy.
  const char* sent = tiparm(capability, colour);
  return sent == nullptr ? std::string{} : std::string(sent);
}

}  // namespace

std::string_view TerminalFamily(std::string_view term) { return term.substr(0, term.find('-')); }

std::string DirectColourEntry() {
  const char* term = std::getenv("TERM");
  const char* colorterm = std::getenv("COLORTERM");
  if (term == nullptr || colorterm == nullptr ||
      (std::strcmp(colorterm, "truecolor") != 0 && std::strcmp(colorterm, "24bit") != 0)) {
    return {};
  }
  bool rgb = false;
  if (!HasEntry(term, rgb) || rgb) {
    return {};
  }
  const std::string direct = std::string(TerminalFamily(term)) + "-direct";
  // "xterm-256color" leads to "xterm-direct"; HasEntry must run first, since it sets the `rgb`
  // tested after it.
  return HasEntry(direct.c_str(), rgb) && rgb ? direct : std::string{};
}

std::vector<Replacement> BlackAsRgb(const std::string& entry) {
  int error = 0;
  if (setupterm(entry.empty() ? nullptr : entry.c_str(), STDOUT_FILENO, &error) != OK) {
    return {};
  }
  std::vector<Replacement> replacements;
  if (tigetflag("RGB") > 0 || tigetnum("colors") >= 0x1000000) {
    for (const char* name : {"setaf", "setab"}) {
      const char* capability = tigetstr(name);
      // tigetstr gives null for an absent capability and -1 for a name that is not a string
      // capability.
      if (capability == nullptr || capability == reinterpret_cast<char*>(-1)) {
        continue;
      }
      const std::string zero = Sent(capability, 0);
      const std::optional<std::string> rgb =
          RgbZeroFrom(Sent(capability, kGreenOne), Sent(capability, 2 * kGreenOne));
      // Red that way must give the same, or the entry's form is not understood.
      const std::optional<std::string> check =
          RgbZeroFrom(Sent(capability, kRedOne), Sent(capability, 2 * kRedOne));
      if (!zero.empty() && rgb && rgb == check && *rgb != zero) {
        replacements.push_back({zero, *rgb});
      }
    }
  }
  // Only now, as the capability strings belong to the loaded entry.
  del_curterm(cur_term);
  return replacements;
}

}  // namespace pc::terminal
