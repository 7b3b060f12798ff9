#include "textui/about_text.h"

#include <string_view>

namespace textui {
namespace {

// The title ends in a blank so that a viewer title can follow it directly.
// The version line is the first line that holds "ersion".
constexpr std::string_view kAboutLines[] = {
    "",
    "",
    "\003~Ledgerly~ ",
    "\003Version 2.00",
    "",
    "\003Copyright (c) 1992 Dravlund Publishing",
    "",
    "\003Program by Marten Oakes",
    "\003Help text and testing by Ilse Varga",
    "",
    "",
    "LEDGERLY requires an IBM PC or compatible with 512Kb to run.",
    "",
    "  Command Switches:",
    "",
    "    /NOMOUSE  Turn off mouse",
    "    /VER      Print version information",
    "",
    "",
    "\003Ledgerly gives general guidance, not financial",
    "\003advice: talk to an adviser before you act on it.",
    "",
    "",
};

constexpr auto kAbout = MakeList<ListBytesFor(kAboutLines)>(kAboutLines);

}  // namespace

StringList AboutText() { return kAbout; }

}  // namespace textui
