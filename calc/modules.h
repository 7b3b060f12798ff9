// The state of every calculator module at once, for tests that start afresh.
#pragma once

namespace calc {

// Each module back to the state the program starts with; the text UI's
// modules and the machine are left as they are.
void ResetModules();

}  // namespace calc
