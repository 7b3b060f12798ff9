// The interface's linked text table: the message boxes, the button captions,
// the main menu's captions and help lines and the key legends, each a string
// list.
#pragma once

#include "textui/stringlist.h"

namespace textui {

// Message descriptions: the button code string, then the text lines.
extern const StringList MsgQuit;
extern const StringList MsgPrinting;
extern const StringList MsgReturning;
extern const StringList MsgGetPrinterReady;
extern const StringList MsgPrinterError;
extern const StringList MsgDiskError;
extern const StringList MsgOverwrite;
extern const StringList MsgClearData;
extern const StringList MsgPathMissing;
extern const StringList MsgFileMissing;
extern const StringList MsgNotListed;  // ^M: how many names the file dialog left out
extern const StringList MsgDataChanged;
extern const StringList MsgWhereToPrint;

// The fifteen button captions, by button index.
extern const StringList ButtonCaptions;

// The nine main-menu captions and their help lines, by entry.
extern const StringList MenuCaptions;
extern const StringList MenuHelpLines;

// The bottom key legends: each entry a key name, a blank and what it does.
extern const StringList LegendViewPrintText;
extern const StringList LegendViewText;
extern const StringList LegendFilesText;

}  // namespace textui
