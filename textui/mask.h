// File masks as the file dialog matches them: "*" is first expanded into
// runs of "?", then a name is matched character by character, "?" standing
// for any one character. Letter case does not matter.
//
// A name's extension is the part after its last "."; the host's names may
// carry further dots inside their base part. A "?" in the last place of a
// full-width part (eight characters for the base, three for the extension)
// also stands for whatever a longer host name has beyond it, so that "*"
// covers long names too.
#pragma once

#include <string>
#include <string_view>

namespace textui {

// "*" before the "." becomes "????????" and the base is cut back to eight
// characters; any other "*" becomes "???" and the extension is cut back to
// three. "*.RPT" gives "????????.RPT", a lone "*" gives "???".
void ExpandMask(std::string& mask);

// Matches an expanded mask against a name. Where the name's base ends
// before the mask's, the rest of the mask's base must be "?"; the extension
// must be matched in full. "????????.RPT" matches A.RPT and BUDGET94.RPT but
// not DATA.RP or RPT; "????????.???" matches DATA.TXT but not README or A.B.
bool MaskMatches(std::string_view mask, std::string_view name);

}  // namespace textui
