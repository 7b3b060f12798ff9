// Path handling of the DOS layer: names matched without regard to case, the
// data directory, and names in two encodings. The program's names are code
// page 437, the host's UTF-8. A host name without a code for each of its
// characters, or not UTF-8 at all, reaches the program with stand-ins
// (kNoCp437Code); given back, it is found again by its entry in the
// directory, so such a file is still read and written under its own bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// A DOS name or path in the host's encoding, and the other way.
std::string HostName(std::string_view dos_name);
std::string DosName(std::string_view host_name);

// The host path for a DOS path: every component that does not exist in the
// host's encoding is replaced by an entry of its directory that the program
// sees as it, or else as it without regard to case; from the first
// component that matches nothing on, the rest stays as written.
std::string ResolveCase(std::string_view path);

// The place of a relative name in the data directory, when one is set.
std::optional<std::string> InDataDirectory(std::string_view path);

// The host name of an entry of the host directory `directory` that the
// program sees as the DOS name `name`, or else as `name` without regard to
// case (the smallest such name when there are several).
std::optional<std::string> FindNoCase(const std::string& directory, std::string_view name);

char LowerAscii(char c);
// ASCII comparison without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace pc::dos
