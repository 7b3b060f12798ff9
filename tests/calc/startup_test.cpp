/*
 * Checks how start-up reads the command line, first the switch matcher alone, then whole calls of
 * LedgerlyMain with switches that print a text and return 0 without starting the calculator.
 */
#include "calc/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace calc {
namespace {

// A switch is found anywhere in a parameter, in either case, but must be followed by the
// parameter's end or another slash. So /H is found in /NOMOUSE/H and not in /HELP.
TEST(HasSwitch, MatchesWholeParametersAndRunTogetherSwitches) {
  struct Case {
    std::vector<std::string> parameters;
    std::string_view name;
    bool present;
  };
  const Case cases[] = {
      {{"/NOMOUSE/H"}, "/H", true},
      {{"/NOMOUSE/H"}, "/NOMOUSE", true},
      {{"/VERBOSE"}, "/VER", false},
      {{"/VERBOSE/VER"}, "/VER", false},  // only the first occurrence counts
      {{"X/VER"}, "/VER", true},
      {{"/ver"}, "/VER", true},
      {{"/Ver/x"}, "/VER", true},
      {{"/HELP"}, "/H", false},
      {{"A", "B", "/?"}, "/?", true},
      {{}, "/VER", false},
  };
  for (const Case& c : cases) {
    // The message guards against the empty parameter list, on which back() would be undefined.
    EXPECT_EQ(HasSwitch(c.parameters, c.name), c.present)
        << (c.parameters.empty() ? "" : c.parameters.back()) << " " << c.name;
  }
}

TEST(LedgerlyMain, SwitchesThatPrintAndStop) {
  const std::string version = "Ledgerly   Version 2.00    [QA 5]\n";
  const std::string help =
      "\n"
      "             Ledgerly\n"
      "           Version 2.00\n"
      "\n"
      "Copyright (c) 1992 Dravlund Publishing\n"
      "\n"
      "This program requires 300K free memory.\n"
      "\n"
      " /NOMOUSE - to force mouse off\n"
      " /? - to access command line info\n"
      " /VER - to access version info\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string console;
  };
  // When both are given, /VER wins over /?.
  const Case cases[] = {
      {{"/ver"}, 0, version}, {{"/VER", "/?"}, 0, version},
      {{"/?"}, 0, help},      {{"/NOMOUSE/H"}, 0, help},
      {{"/h"}, 0, help},
  };
  for (const Case& c : cases) {
    // A reset machine keeps one run's state from reaching the next.
    pc::Reset();
    EXPECT_EQ(LedgerlyMain(c.arguments), c.status);
    EXPECT_EQ(pc::TakeConsole(), c.console);
  }
  EXPECT_EQ(VersionLine(), "Version 2.00");
}

}  // namespace
}  // namespace calc
