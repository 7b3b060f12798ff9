// The state of every text UI module at once, for tests that start afresh.
#pragma once

namespace textui {

// Each module back to the state the program starts with; the machine is
// left as it is.
void ResetModules();

}  // namespace textui
