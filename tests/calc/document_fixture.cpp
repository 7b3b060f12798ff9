/*
 * Turns the output document into plain text that can be compared with the fixtures line by line.
 * Load fills the global groups from a data set, and the text functions then build the document
 * from whatever the groups hold, so Load has to come first.
 */
#include "document_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "calc/reportfile.h"
#include "textui/textbuffer.h"

namespace calctest {
namespace {

std::string Visible(std::string_view line) {
  std::string out;
  for (char c : line) {
    // The cast matters where char is signed: bytes from 80h up would be negative and pass for
    // control codes. A form feed comes out as "<0C>".
    if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "<%02X>", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

textui::TextBuffer Build(calc::DocumentForm form) {
  textui::TextBuffer buffer;
  calc::BuildDocument(buffer, form);
  return buffer;
}

}  // namespace

void Load(const DataSet& set) {
  // Clears the amounts of the set before, as a set lists only the categories it fills.
  calc::ResetCategories();
  calc::BuildCategoryGroups();
  for (const Entry& e : set.entries) {
    calc::SetCategoryValue(e.group, e.index, calc::ParseReal48(e.amount).value());
  }
}

const std::vector<DataSet>& DataSets() {
  using namespace calc;
  // Two sets hit round figures: networth_10000 has 12000 against 2000, and fixed_30 has 30 out of
  // 100.
  static const std::vector<DataSet> sets = {
      {"zeros", {}},
      {"household",
       {{CashGroup, 1, "2450.75"},
        {CashGroup, 2, "8000"},
        {CashGroup, 4, "5000"},
        {FixedGroup, 1, "3000"},
        {FixedGroup, 7, "42500.5"},
        {PropertyGroup, 1, "185000"},
        {PropertyGroup, 4, "12000"},
        {PropertyGroup, 5, "1200"},
        {PropertyGroup, 6, "14500"},
        {EquityGroup, 1, "9800.25"},
        {EquityGroup, 2, "6100"},
        {ShortTermGroup, 1, "1850.4"},
        {ShortTermGroup, 3, "7200"},
        {LongTermGroup, 1, "121300"},
        {OtherGroup, 3, "500"}}},
      {"negative", {{CashGroup, 1, "500"}, {ShortTermGroup, 2, "2000"}, {OtherGroup, 2, "10000"}}},
      {"cash_only", {{CashGroup, 1, "500"}}},
      {"networth_10000", {{CashGroup, 1, "12000"}, {ShortTermGroup, 2, "2000"}}},
      {"fixed_30", {{FixedGroup, 1, "30"}, {CashGroup, 1, "70"}}},
  };
  return sets;
}

std::string ScreenOrPrinterText(calc::DocumentForm form) {
  const textui::TextBuffer buffer = Build(form);
  const textui::StringList lines = buffer.Lines();
  std::string text;
  for (int i = 0; i < textui::ListCount(lines); ++i) {
    text += Visible(textui::ListItemView(lines, i)) + "\n";
  }
  return text;
}

std::string FileText() {
  const textui::TextBuffer buffer = Build(calc::DocumentForm::File);
  const textui::StringList lines = buffer.Lines();
  std::string text;
  for (int i = 0; i < textui::ListCount(lines); ++i) {
    std::string bytes = calc::ReportFileLine(textui::ListItemView(lines, i));
    // The size test comes first because size() - 2 would wrap around on a shorter line and make
    // substr throw.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") {
      text += "[no CR LF] ";
    } else {
      // Removed before Visible, which would show them as <0D><0A>; a stray one inside the line
      // still shows.
      bytes.resize(bytes.size() - 2);
    }
    text += Visible(bytes) + "\n";
  }
  return text;
}

std::string FixturePath(std::string_view name) {
  return std::string{VISTREL_SOURCE_DIR} + "/tests/calc/fixtures/" + std::string{name};
}

std::string ReadFixture(std::string_view name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace calctest
