#include "calc/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "document_fixture.h"
#include "textui/textbuffer.h"

namespace calctest {
namespace {

using calc::DocumentForm;

// Compares line by line, so that a failure names the first line that differs.
void ExpectSameLines(const std::string& got, const std::string& want, const std::string& name) {
  std::istringstream g{got}, w{want};
  std::string gl, wl;
  for (int line = 1;; ++line) {
    const bool more_g = static_cast<bool>(std::getline(g, gl));
    const bool more_w = static_cast<bool>(std::getline(w, wl));
    if (!more_g && !more_w) return;
    ASSERT_EQ(more_g ? gl : "<end>", more_w ? wl : "<end>") << name << " line " << line;
  }
}

void Check(const std::string& fixture, const std::string& got) {
  // VISTREL_UPDATE_FIXTURES=1 writes the fixtures anew, to be read and checked by hand.
  if (std::getenv("VISTREL_UPDATE_FIXTURES") != nullptr) {
    std::ofstream(FixturePath(fixture), std::ios::binary) << got;
    return;
  }
  ExpectSameLines(got, ReadFixture(fixture), fixture);
}

TEST(Document, AllThreeFormsMatchTheirFixtures) {
  for (const DataSet& set : DataSets()) {
    Load(set);
    const std::string name{set.name};
    Check(name + ".screen.txt", ScreenOrPrinterText(DocumentForm::Screen));
    Check(name + ".printer.txt", ScreenOrPrinterText(DocumentForm::Printer));
    Check(name + ".file.txt", FileText());
  }
}

}  // namespace
}  // namespace calctest
