/*
 * Builds the report text by running the listing and then the analysis into one buffer, with page
 * length, mode and layout flags picked by the requested form. It also decides when a net worth may
 * be shown, judging by the formatted totals.
 */
#include "calc/document.h"

#include "calc/analysis.h"
#include "calc/listing.h"
#include "calc/money.h"
#include "textui/strings.h"

namespace calc {
namespace {

constexpr int kPageWordColumn = 63;
constexpr std::int16_t kScreenPageLength = 32767;  // no page breaks
constexpr std::int16_t kPrinterPageLength = 66;
constexpr std::int16_t kFilePageLength = 0;  // no page logic at all

struct FormSettings {
  std::int16_t page_length;
  ListingMode mode;
  bool report;
  bool narrow;
};

FormSettings SettingsOf(DocumentForm form) {
  switch (form) {
    case DocumentForm::Screen:
      return {kScreenPageLength, ListingMode::Screen, false, true};
    case DocumentForm::Printer:
      return {kPrinterPageLength, ListingMode::Printer, true, false};
    case DocumentForm::File:
      // File leaves the switch for the return below, which also gives a value outside the
      // enumeration the file settings.
      break;
  }
  return {kFilePageLength, ListingMode::File, true, false};
}

}  // namespace

bool NetWorthKnown(const Totals& totals) {
  // Asking the formatter itself keeps this test in step with the text the totals are shown as.
  return FormatMoney(totals.assets) != kOutOfRangeText &&
         FormatMoney(totals.liabilities) != kOutOfRangeText;
}

std::string NetWorthText(const Totals& totals) {
  return NetWorthKnown(totals) ? FormatMoney(totals.net_worth) : std::string{kOutOfRangeText};
}

std::string PageHeaderLine(int page) {
  return std::string{textui::PadRight("Ledgerly Report", kPageWordColumn - 1).view()} + "Page " +
         std::to_string(page);
}

void BuildDocument(textui::TextBuffer& buffer, DocumentForm form) {
  const FormSettings s = SettingsOf(form);
  BuildListing(buffer, s.page_length, s.mode);
  BuildAnalysis(buffer, s.report, s.narrow);
}

}  // namespace calc
