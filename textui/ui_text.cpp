/*
 * Holds the interface's messages, captions, menu help and key legends as string lists laid out at
 * compile time. Each text passes through three steps: an array of lines, a byte array that
 * MakeList builds from it, and a public StringList that views those bytes. The arrays have static
 * storage, so the views stay valid for the whole run and need no set-up before use. Entries carry
 * no names, only their place in the list, so their order matters to whoever reads them by number.
 */
#include "textui/ui_text.h"

#include <string_view>

namespace textui {
namespace {

// In these message arrays the first entry stands apart from the lines of wording after it.
// ListItem counts from 0, so the wording starts at entry 1.
constexpr std::string_view kQuit[] = {"01", "Are you sure you want to quit?"};
constexpr std::string_view kPrinting[] = {"342@", "Printing ^F."};
// The empty first entry still takes a length byte of 0 and counts as an entry; dropping it would
// move both lines up by one.
constexpr std::string_view kReturning[] = {"", "Returning to menu.", "Please wait."};
constexpr std::string_view kGetPrinterReady[] = {"42", "Get printer ready."};
constexpr std::string_view kPrinterError[] = {"42", "A printer error has occurred:", " ^E "};
constexpr std::string_view kDiskError[] = {"42", "A disk error has occurred:", " ^E "};
constexpr std::string_view kOverwrite[] = {"01", "The file ^F exists in",
                                           "in the destination subdirectory.",
                                           "Do you want to overwrite it?"};
constexpr std::string_view kClearData[] = {"01", "Are you sure you want to clear your data?"};
constexpr std::string_view kPathMissing[] = {"4", "That path does not exist."};
constexpr std::string_view kFileMissing[] = {"4", "^F does not exist."};
constexpr std::string_view kNotListed[] = {"4", "This directory holds more names than the",
                                           "lists take: ^M are not listed."};
constexpr std::string_view kDataChanged[] = {"0 12", "Your data has changed.",
                                             "Do you wish to save it?"};
constexpr std::string_view kWhereToPrint[] = {".78 2", "Where do you want to print the report?"};

// A caption is found by its place: entry 0 is Yes, entry 4 Continue, entry 14 Previous. Inserting
// one in the middle renumbers all that follow, so a new caption belongs at the end. The tildes are
// ordinary bytes of the entry and count towards its length.
constexpr std::string_view kButtons[] = {
    "~Y~es",      "~N~o",       "~C~ancel",         "~P~ause",   "C~o~ntinue",
    "~L~oad",     "~S~ave",     "~P~rinter",        "~D~isk",    "Alt-~C~ancel",
    "Alt-~L~oad", "Alt-~S~ave", "~F1~ Active Keys", "~F7~ Next", "~F8~ Previous",
};

constexpr std::string_view kMenu[] = {
    "~A~ssets",    "~L~iabilities", "A~n~alysis",  "~F3~  Load", "~F4~  Save",
    "~F6~  Clear", "~F1~  Help",    "~F9~  About", "~Q~uit",
};

// Has nine entries in the order of kMenu, entry n describing caption n; both arrays must change
// together. Neighbouring literals without a comma join into one entry, so a comma lost between two
// entries would shift the rest. A joined entry over 254 bytes would be cut by MakeList without an
// error.
constexpr std::string_view kMenuHelp[] = {
    "Assets are the things you own, which show up positively on your net worth. Use this menu "
    "choice to enter or edit the figures for your assets.",
    "Liabilities are the debts you owe to others.  They subtract from your net worth.  Use this "
    "menu choice to enter or edit the figures for liabilities.",
    "After you've entered the figures for assets and liabilities, use this menu choice to see how "
    "your total financial picture looks.",
    "Use this menu choice to retrieve a file you saved earlier with the Save option.",
    "Use this menu choice to save the financial data you have entered to a disk file for later "
    "use.",
    "Use this menu choice to clear your existing data so that you can start over.",
    "This menu choice gives you a brief introduction and tells you how to use this program.",
    "This menu choice will tell you a little about Ledgerly.",
    "Use this choice to exit from the program, and return to VISTREL or DOS.",
};

// The escapes put single bytes of code page 437 into the text. A hex escape swallows every hex
// digit after it, so the blank behind the last one also marks its end.
constexpr std::string_view kLegendViewPrint[] = {"\x19\x18 Scroll", "F1 Help", "F5 Print",
                                                 "ESC Back to Program"};
constexpr std::string_view kLegendView[] = {"\x19\x18 Scroll", "F1 Help", "ESC Back to Program"};
constexpr std::string_view kLegendFiles[] = {"F1 Help", "PgUp/PgDn Scroll Up/Down",
                                             "Home/End Top/Bottom", "\x18\x19 Up/Down",
                                             "\x11\xC4\xD9 Selects"};

// The same array must be named in both places, as ListBytesFor sets the size that MakeList fills.
// Too small a size fails to compile, and too large a one leaves zero bytes behind the closing FFh.
// For kQuit it is 1 + (1 + 2) + (1 + 30) = 35 bytes.
constexpr auto kQuitList = MakeList<ListBytesFor(kQuit)>(kQuit);
constexpr auto kPrintingList = MakeList<ListBytesFor(kPrinting)>(kPrinting);
constexpr auto kReturningList = MakeList<ListBytesFor(kReturning)>(kReturning);
constexpr auto kGetPrinterReadyList = MakeList<ListBytesFor(kGetPrinterReady)>(kGetPrinterReady);
constexpr auto kPrinterErrorList = MakeList<ListBytesFor(kPrinterError)>(kPrinterError);
constexpr auto kDiskErrorList = MakeList<ListBytesFor(kDiskError)>(kDiskError);
constexpr auto kOverwriteList = MakeList<ListBytesFor(kOverwrite)>(kOverwrite);
constexpr auto kClearDataList = MakeList<ListBytesFor(kClearData)>(kClearData);
constexpr auto kPathMissingList = MakeList<ListBytesFor(kPathMissing)>(kPathMissing);
constexpr auto kFileMissingList = MakeList<ListBytesFor(kFileMissing)>(kFileMissing);
constexpr auto kNotListedList = MakeList<ListBytesFor(kNotListed)>(kNotListed);
constexpr auto kDataChangedList = MakeList<ListBytesFor(kDataChanged)>(kDataChanged);
constexpr auto kWhereToPrintList = MakeList<ListBytesFor(kWhereToPrint)>(kWhereToPrint);
constexpr auto kButtonList = MakeList<ListBytesFor(kButtons)>(kButtons);
constexpr auto kMenuList = MakeList<ListBytesFor(kMenu)>(kMenu);
constexpr auto kMenuHelpList = MakeList<ListBytesFor(kMenuHelp)>(kMenuHelp);
constexpr auto kLegendViewPrintList = MakeList<ListBytesFor(kLegendViewPrint)>(kLegendViewPrint);
constexpr auto kLegendViewList = MakeList<ListBytesFor(kLegendView)>(kLegendView);
constexpr auto kLegendFilesList = MakeList<ListBytesFor(kLegendFiles)>(kLegendFiles);

}  // namespace

// A constexpr object has internal linkage unless an earlier declaration made it extern, so a new
// list needs such a declaration before other files can link to it. The view covers the whole
// array, closing FFh included.
constexpr StringList MsgQuit{kQuitList};
constexpr StringList MsgPrinting{kPrintingList};
constexpr StringList MsgReturning{kReturningList};
constexpr StringList MsgGetPrinterReady{kGetPrinterReadyList};
constexpr StringList MsgPrinterError{kPrinterErrorList};
constexpr StringList MsgDiskError{kDiskErrorList};
constexpr StringList MsgOverwrite{kOverwriteList};
constexpr StringList MsgClearData{kClearDataList};
constexpr StringList MsgPathMissing{kPathMissingList};
constexpr StringList MsgFileMissing{kFileMissingList};
constexpr StringList MsgNotListed{kNotListedList};
constexpr StringList MsgDataChanged{kDataChangedList};
constexpr StringList MsgWhereToPrint{kWhereToPrintList};
constexpr StringList ButtonCaptions{kButtonList};
constexpr StringList MenuCaptions{kMenuList};
constexpr StringList MenuHelpLines{kMenuHelpList};
constexpr StringList LegendViewPrintText{kLegendViewPrintList};
constexpr StringList LegendViewText{kLegendViewList};
constexpr StringList LegendFilesText{kLegendFilesList};

}  // namespace textui
