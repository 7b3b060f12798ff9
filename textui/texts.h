// The calculator's longer texts, each a marked-up string list: the help
// manual and the key-help pages shown over the work area, and the start-up
// pages shown paged on the desktop. The about text is in about_text.h, the
// key legends in ui_text.h.
#pragma once

#include "textui/stringlist.h"

namespace textui {

// The help viewer's text.
extern const StringList HelpText;

// Key-help pages: the viewer's, the data-entry screens', the text fields'
// and the file dialog lists'.
extern const StringList KeyHelpView;
extern const StringList KeyHelpDataEntry;
extern const StringList KeyHelpTextEntry;
extern const StringList KeyHelpLoadSave;

// The start-up pages: the title page, then the copyright notice with the
// limited warranty.
extern const StringList TitlePage;
extern const StringList CopyrightPage;

}  // namespace textui
