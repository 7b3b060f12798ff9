#include "calc/listing.h"

#include <algorithm>
#include <string>

#include "calc/document.h"
#include "calc/groups.h"
#include "calc/money.h"
#include "textui/frame.h"
#include "textui/strings.h"

namespace calc {
namespace {

using textui::AppendLine;
using textui::PadRight;

constexpr int kNameWidth = 30;        // "$" of a category in column 31
constexpr int kTotalLabelWidth = 40;  // "$" of every total in column 41
// Room that must be left on a page before a section, a category and a total.
constexpr int kSectionRoom = 10;
constexpr int kCategoryRoom = 3;
constexpr int kTotalRoom = 4;
constexpr int kLiabilitiesRoom = 44;

struct ListingPager {
  textui::TextBuffer& buffer;
  ListingMode mode;
  int page_length;
  int counter = 0;
  int page = 1;
  std::string prefix;
  int width = 0;  // the longest line the viewer shows unwrapped; 0 for paper and files
};

// The longest line the viewer shows whole is this much narrower than the
// work area: its frame, its scroll bar and the blank it closes lines with.
constexpr int kViewerMargin = 7;

void PageHeader(ListingPager& p) {
  if (p.page_length == 0) return;
  if (p.mode == ListingMode::Printer) {
    AppendLine(p.buffer, "");
    AppendLine(p.buffer, PageHeaderLine(p.page));
  } else if (p.mode == ListingMode::Screen) {
    AppendLine(p.buffer, "");
  }
  AppendLine(p.buffer, "");
  p.counter += 2;
}

void NewPage(ListingPager& p, bool with_header) {
  if (p.page_length == 0) return;
  p.counter = 0;
  ++p.page;
  if (p.mode == ListingMode::Printer) {
    AppendLine(p.buffer, kFormFeedLine);
  } else if (p.mode == ListingMode::Screen) {
    AppendLine(p.buffer, "");
  }
  if (with_header) PageHeader(p);
}

// On the screen a total too wide for the viewer moves its "$" to the left
// rather than wrap apart from its label.
std::string TotalLine(const ListingPager& p, std::string_view label, std::string_view amount) {
  const std::string money = "$" + std::string{amount};
  int label_width = kTotalLabelWidth;
  if (p.width > 0) {
    label_width = std::clamp(p.width - static_cast<int>(money.size()),
                             static_cast<int>(label.size()) + 1, kTotalLabelWidth);
  }
  return std::string{PadRight(label, label_width).view()} + money;
}

void Section(ListingPager& p, GroupIndex g) {
  const CategoryGroup& group = Group(g);
  if (p.counter > p.page_length - kSectionRoom) NewPage(p, true);
  AppendLine(p.buffer, "");
  AppendLine(p.buffer, std::string{"   "} + std::string{kGroupTitles[g].report});
  AppendLine(p.buffer, "");
  p.counter += 3;
  for (int i = 1; i <= group.last; ++i) {
    const CategoryRecord& entry = group.entries[i];
    AppendLine(p.buffer, std::string{PadRight(entry.name, kNameWidth).view()} + "$" +
                             FormatMoney(entry.value));
    ++p.counter;
    if (p.counter > p.page_length - kCategoryRoom) NewPage(p, true);
  }
  if (p.counter > p.page_length - kTotalRoom) NewPage(p, true);
  AppendLine(p.buffer, "");
  AppendLine(p.buffer, TotalLine(p, "Total", FormatMoney(group.total())));
  p.counter += 2;
}

}  // namespace

void BuildListing(textui::TextBuffer& buffer, std::int16_t page_length, ListingMode mode) {
  const textui::Rect& work = textui::Frame().WorkArea;
  ListingPager p{buffer,
                 mode,
                 page_length,
                 0,
                 1,
                 mode == ListingMode::Screen ? std::string{kEmphasis} : std::string{},
                 mode == ListingMode::Screen ? work.right - work.left - kViewerMargin : 0};
  const Totals totals = ComputeTotals();
  PageHeader(p);
  AppendLine(buffer, std::string{kCentre} + p.prefix + "ASSETS");
  ++p.counter;
  for (GroupIndex g : {CashGroup, FixedGroup, PropertyGroup, EquityGroup}) Section(p, g);
  AppendLine(buffer, "");
  AppendLine(buffer, p.prefix + TotalLine(p, "TOTAL ASSETS:", FormatMoney(totals.assets)));
  AppendLine(buffer, "");
  p.counter += 3;
  if (p.counter > p.page_length - kLiabilitiesRoom) NewPage(p, true);
  AppendLine(buffer, "");
  AppendLine(buffer, std::string{kCentre} + p.prefix + "LIABILITIES");
  p.counter += 2;
  for (GroupIndex g : {ShortTermGroup, LongTermGroup, OtherGroup}) Section(p, g);
  AppendLine(buffer, "");
  AppendLine(buffer,
             p.prefix + TotalLine(p, "TOTAL LIABILITIES:", FormatMoney(totals.liabilities)));
  AppendLine(buffer, "");
  AppendLine(buffer, p.prefix + TotalLine(p, "NET WORTH:", NetWorthText(totals)));
  p.counter += 4;
  NewPage(p, false);
}

}  // namespace calc
