#include "calc/startup.h"

#include <array>

#include "calc/report_command.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "textui/about_text.h"
#include "textui/stringlist.h"

namespace calc {
namespace {

constexpr std::string_view kProductName = "Ledgerly";
constexpr std::string_view kVersionMark = "ersion";
constexpr int kVersionLineLength = 15;
constexpr int kQaLevel = 5;
constexpr int kTitleIndent = 13;
constexpr int kVersionIndent = 11;
constexpr std::string_view kCopyright = "Copyright (c) 1992 Dravlund Publishing";
constexpr std::string_view kNotBuilt = "The interactive calculator is not built yet.";

void WriteLine(std::string_view text) {
  pc::ConsoleWrite(text);
  pc::ConsoleWrite("\n");
}

void WriteVersion() {
  WriteLine(std::string{kProductName} + "   " + VersionLine().str() + "    [QA " +
            std::to_string(kQaLevel) + "]");
}

void WriteHelp() {
  const std::string lines[] = {
      "",
      std::string(kTitleIndent, ' ') + std::string{kProductName},
      std::string(kVersionIndent, ' ') + VersionLine().str(),
      "",
      std::string{kCopyright},
      "",
      "This program requires 300K free memory.",
      "",
      " /NOMOUSE - to force mouse off",
      " /? - to access command line info",
      " /VER - to access version info",
  };
  for (const std::string& line : lines) WriteLine(line);
}

const std::string* OptionValue(std::string_view name) {
  const auto& values = pc::Options().values;
  const auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

}  // namespace

bool HasSwitch(std::span<const std::string> parameters, std::string_view name) {
  for (const std::string& parameter : parameters) {
    const textui::ShortStr upper = textui::UpperStr(parameter);
    const std::string_view p = upper.view();
    if (p == name) return true;
    const std::size_t at = p.find(name);
    if (at == std::string_view::npos) continue;
    const std::size_t after = at + name.size();
    if (after == p.size() || p[after] == '/') return true;
  }
  return false;
}

textui::ShortStr VersionLine() {
  const textui::StringList about = textui::AboutText();
  for (int i = 0, n = textui::ListCount(about); i < n; ++i) {
    const std::string_view line = textui::ListItemView(about, i);
    if (line.find(kVersionMark) == std::string_view::npos) continue;
    const std::string_view read = line.substr(0, kVersionLineLength);
    return read.empty() ? textui::ShortStr{} : textui::ShortStr{read.substr(1)};
  }
  return {};
}

int LedgerlyMain(const std::vector<std::string>& arguments) {
  if (HasSwitch(arguments, "/VER")) {
    WriteVersion();
    return 0;
  }
  if (HasSwitch(arguments, "/?") || HasSwitch(arguments, "/H")) {
    WriteHelp();
    return 0;
  }
  const std::string* report = OptionValue("--report");
  const std::string* output = OptionValue("--output");
  if (report != nullptr) {
    return RunReportCommand(
        *report, output != nullptr ? std::optional<std::string_view>{*output} : std::nullopt);
  }
  if (output != nullptr) {
    WriteLine("--output goes with --report FILE.LDG.");
    return 1;
  }
  WriteLine(kNotBuilt);
  return 1;
}

}  // namespace calc
