#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace pc::terminal {
namespace {

bool HasEntry(const char* name, bool& rgb) {
  int error = 0;
  if (setupterm(name, STDOUT_FILENO, &error) != OK) {
    return false;
  }
  rgb = tigetflag("RGB") > 0;
  del_curterm(cur_term);
  return true;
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
  return HasEntry(direct.c_str(), rgb) && rgb ? direct : std::string{};
}

}  // namespace pc::terminal
