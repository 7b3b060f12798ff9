// The state of every game module at once, for tests that start afresh.
#pragma once

namespace game {

// Each module back to the state the program starts with, no screen table
// installed; the engine's modules and the machine are left as they are.
void ResetModules();

}  // namespace game
