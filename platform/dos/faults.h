// Injected host failures, consulted by the DOS layer before each host call.
#pragma once

#include <string_view>

#include "platform/dos.h"

namespace pc::dos {

// The errno an injected fault gives the next `on` operation on `path`, or 0.
int TakeFault(Fault::On on, std::string_view path);

}  // namespace pc::dos
