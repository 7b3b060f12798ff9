// The state of every engine module at once, for tests that start afresh.
#pragma once

namespace engine {

// Each module back to the state the program starts with; the machine, and
// the handlers the sound manager put into it, are left as they are.
void ResetModules();

}  // namespace engine
