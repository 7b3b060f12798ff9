#include "calc/app_state.h"

#include "platform/dos.h"
#include "textui/msgbox.h"

namespace calc {
namespace {

// No message of the program shows ^M or ^P; they still get sensible texts.
constexpr std::string_view kDefaultMessage = "Press any key to continue.";
constexpr std::string_view kDefaultPrinter = "LPT1";

AppState g_app;

}  // namespace

AppState& App() { return g_app; }
void ResetApp() { g_app = {}; }

void InitAppDefaults() {
  textui::SetPlaceholderM(kDefaultMessage);
  textui::SetPlaceholderP(kDefaultPrinter);
  textui::SetPlaceholderFile("");
  g_app.DataFileName.clear();
  g_app.ReportFileName = kDefaultReportName;
  g_app.CurrentDir = pc::dos::CurrentDirectoryPath();
}

}  // namespace calc
