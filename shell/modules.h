// The state of every host-shell module at once, for tests that start afresh.
#pragma once

namespace shell {

void ResetModules();

}  // namespace shell
