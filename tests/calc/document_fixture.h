// Data sets for the output document and the text forms in which the
// document tests compare it with the expected text in fixtures/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/document.h"
#include "calc/groups.h"

namespace calctest {

struct Entry {
  calc::GroupIndex group;
  int index;
  std::string_view amount;
};

struct DataSet {
  std::string_view name;
  std::vector<Entry> entries;
};

// Fresh groups holding the data set's amounts.
void Load(const DataSet& set);

const std::vector<DataSet>& DataSets();

// The document in a form, as lines of text: bytes below 20h shown as <XX>.
std::string ScreenOrPrinterText(calc::DocumentForm form);
// The report file's bytes for the file form, with CR LF checked and turned
// into LF and bytes below 20h shown as <XX>; a line without CR LF is marked.
std::string FileText();

std::string FixturePath(std::string_view name);
std::string ReadFixture(std::string_view name);

}  // namespace calctest
