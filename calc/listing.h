// The listing part of the document: every category with its amount, group
// by group, the group totals, total assets, total liabilities, net worth.
#pragma once

#include <cstdint>

#include "textui/textbuffer.h"

namespace calc {

enum class ListingMode { File, Screen, Printer };

// A page length of 0 means no page logic at all.
void BuildListing(textui::TextBuffer& buffer, std::int16_t page_length, ListingMode mode);

}  // namespace calc
