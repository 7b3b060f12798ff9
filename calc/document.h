// The calculator's output document (the listing of every category followed
// by the analysis) and the three forms it is built in.
#pragma once

#include <string>
#include <string_view>

#include "calc/groups.h"
#include "textui/textbuffer.h"

namespace calc {

// Line markup: a first byte kCentre centres the line; kHighlight and
// kEmphasis switch their colouring on and off.
inline constexpr char kCentre = '\x03';
inline constexpr char kEmphasis = '\x02';
inline constexpr char kHighlight = '~';
inline constexpr std::string_view kFormFeedLine = "\x0C";

enum class DocumentForm { Screen, Printer, File };

// The net worth as the document shows it: known only when both totals are,
// for a total beyond the amounts' range may have been cut to the largest
// value, and the difference of two such is no figure.
bool NetWorthKnown(const Totals& totals);
// FormatMoney of a known net worth, else kOutOfRangeText.
std::string NetWorthText(const Totals& totals);

// "Ledgerly Report", blanks up to column 62, "Page " and the number.
std::string PageHeaderLine(int page);

// The listing and the analysis, one after the other, in the given form.
void BuildDocument(textui::TextBuffer& buffer, DocumentForm form);

}  // namespace calc
