// The program's entry: the command-line switches that print a text and stop,
// and the report written from the command line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textui/strings.h"

namespace calc {

// True when some parameter, upper-cased, is the switch, or holds it where its
// first occurrence is followed by the end or by "/": "/NOMOUSE/VER" holds
// "/VER", "X/VER" does too, "/VERBOSE" does not.
bool HasSwitch(std::span<const std::string> parameters, std::string_view name);

// "Version 2.00": the about text's first line holding "ersion", read at most
// 15 characters long, without its centring byte.
textui::ShortStr VersionLine();

int LedgerlyMain(const std::vector<std::string>& arguments);

}  // namespace calc
