#include "calc/document.h"

#include "calc/analysis.h"
#include "calc/listing.h"
#include "textui/strings.h"

namespace calc {
namespace {

constexpr int kWorkAreaMargin = 7;
constexpr int kPageWordColumn = 63;

struct FormSettings {
  std::int16_t page_length;
  ListingMode mode;
  bool report;
  bool narrow;
};

FormSettings SettingsOf(DocumentForm form) {
  switch (form) {
    case DocumentForm::Screen:
      return {32767, ListingMode::Screen, false, true};
    case DocumentForm::Printer:
      return {66, ListingMode::Printer, true, false};
    case DocumentForm::File:
      break;
  }
  return {0, ListingMode::File, true, false};
}

}  // namespace

int SeparatorWidth(int work_left, int work_right) {
  return work_right - work_left - kWorkAreaMargin;
}

std::string PageHeaderLine(int page) {
  return std::string{textui::PadRight("Ledgerly Report", kPageWordColumn - 1).view()} + "Page " +
         std::to_string(page);
}

void BuildDocument(textui::TextBuffer& buffer, DocumentForm form, int separator_width) {
  const FormSettings s = SettingsOf(form);
  BuildListing(buffer, s.page_length, s.mode);
  BuildAnalysis(buffer, s.report, s.narrow, separator_width);
}

}  // namespace calc
