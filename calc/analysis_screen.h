// The document of the figures on screen, on the printer and in a report
// file: the Analysis menu action with its viewer, and F5 there.
#pragma once

#include "textui/input.h"

namespace calc {

// Shows the document in the viewer until it is closed, and prints it or
// writes the report file on F5; returns the key that closed the viewer.
textui::KeyCode ShowAnalysis();
// The printer form of the document to LPT1.
void PrintReport();
// Asks for a file name and writes the file form of the document there.
void WriteReportFile();

}  // namespace calc
