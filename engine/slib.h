// The picture library: SLIB files of named entries, each stored as it is or
// LZHUF-compressed, loaded one entry at a time into far memory.
#pragma once

#include <string_view>

#include "engine/farmem.h"

namespace engine {

// Loads the entry whose name equals `entry_name` regardless of case (the
// last such entry of the directory) into `destination`, or into a new far
// block that the caller then owns when `destination` is null. Returns the
// entry, or null when the library cannot be opened or read, is no SLIB
// file, lacks the entry, or the entry does not fit the destination block.
// A damaged library ends the program with a message.
FarPointer LoadSLIBFile(std::string_view library_name, std::string_view entry_name,
                        FarPointer destination = {});

}  // namespace engine
