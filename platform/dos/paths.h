// Path handling of the DOS layer: names matched without regard to case, the
// data directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// The host path for a DOS path: every component that does not exist as
// written is replaced by an entry of its directory that equals it without
// regard to case; from the first component that matches nothing on, the
// rest stays as written.
std::string ResolveCase(std::string_view path);

// The place of a relative name in the data directory, when one is set.
std::optional<std::string> InDataDirectory(std::string_view path);

// The name of an entry that equals `name` without regard to case, in the
// directory `directory` (the smallest such name when there are several).
std::optional<std::string> FindNoCase(const std::string& directory, std::string_view name);

char LowerAscii(char c);
// ASCII comparison without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace pc::dos
