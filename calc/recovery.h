// Figures that a signal would have lost: when the program is told to end
// (SIGTERM, SIGHUP) with figures changed since the last load or save, they
// are written to a recovery file, an ordinary data file, and the next start
// offers to load it.
#pragma once

#include <string>

namespace calc {

// The recovery file's name: the data file's own name with "-SAVE" added,
// or LEDGERLY-SAVE.LDG when no data file was named.
std::string RecoveryFileName();
// Writes every value into the recovery file beside the current data file,
// or in the program's own directory when there is none or it may not be
// written, and notes it for the next start. Asks nothing. Returns the
// file's path, empty when it could not be written.
std::string WriteRecoveryFile();
// At start: offers to load the recovery file an earlier run noted, once.
// A loaded file counts as changed figures, not yet saved anywhere.
void OfferRecoveryFile();

}  // namespace calc
