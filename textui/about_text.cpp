#include "textui/about_text.h"

#include <string_view>

namespace textui {
namespace {

// The title ends in a blank so that a viewer title can follow it directly.
constexpr std::string_view kAboutLines[] = {
    "",
    "",
    "\x03~Ledgerly~ ",
    "\x03Version 2.00",
};

constexpr auto kAbout = MakeList<ListBytesFor(kAboutLines)>(kAboutLines);

}  // namespace

StringList AboutText() { return kAbout; }

}  // namespace textui
