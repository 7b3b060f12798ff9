/*
 * Forgets the detected host shell by passing on to ResetShell.
 */
#include "shell/modules.h"

#include "shell/host_shell.h"

namespace shell {

void ResetModules() { ResetShell(); }

}  // namespace shell
