/*
 * Puts the text UI back to its starting state by calling the reset function of each module
 * included here.
 */
#include "textui/modules.h"

#include "textui/buttons.h"
#include "textui/errortext.h"
#include "textui/field_keys.h"
#include "textui/filedialog_scan.h"
#include "textui/frame.h"
#include "textui/input.h"
#include "textui/legend.h"
#include "textui/menubar.h"
#include "textui/msgbox.h"
#include "textui/print.h"
#include "textui/screen.h"
#include "textui/viewer.h"
#include "textui/wrap.h"

namespace textui {

// A module that gains lasting state needs its own call here, or that state carries over from one
// test to the next.
void ResetModules() {
  ResetButtons();
  ResetErrorTexts();
  ResetFieldEditors();
  ResetFileLists();
  ResetFrame();
  ResetInput();
  ResetLegends();
  ResetMenu();
  ResetMessageBoxes();
  ResetPrinter();
  ResetScreen();
  ResetViewer();
  ResetWrap();
}

}  // namespace textui
