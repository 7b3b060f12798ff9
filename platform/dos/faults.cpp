// Fault injection: operations fail as if the host had answered an errno.
#include "platform/dos/faults.h"

#include <vector>

namespace pc::dos {
namespace {

// Keeps a list of planned failures; TakeFault, asked before a host call, uses up the first one
// that matches.
struct FaultState {
  std::vector<Fault> faults;
};
FaultState g_faults;

}  // namespace

void InjectFault(const Fault& fault) {
  // A zero count would never reach the erase below and would fail forever.
  if (fault.count != 0) {
    g_faults.faults.push_back(fault);
  }
}

void ClearFaults() { g_faults = {}; }

int TakeFault(Fault::On on, std::string_view path) {
  auto& faults = g_faults.faults;
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->on != on || path.find(it->path_contains) == std::string_view::npos) {
      continue;
    }
    if (it->skip > 0) {
      // A skipped call succeeds at once, without a look at later faults.
      --it->skip;
      return 0;
    }
    // Copied first, since erase invalidates the iterator.
    const int host_errno = it->host_errno;
    if (it->count > 0 && --it->count == 0) {
      faults.erase(it);
    }
    return host_errno;
  }
  return 0;
}

}  // namespace pc::dos
