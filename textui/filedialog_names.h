// File names and paths as the file dialog handles them: characters a typed
// name may not hold, extensions, and paths shortened for display. Paths use
// "/" and end in "/".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textui {

// Characters removed from a typed file name.
inline constexpr std::string_view BadNameChars = ";[]<>|\\/: *?,\"";

// Deletes every character of text that occurs in set; true if any was.
bool RemoveChars(std::string& text, std::string_view set);

// The part of source from its first "." (all of source when it has none).
std::string_view ExtensionOf(std::string_view source);
// Gives name the extension of source. A name that already ends in it,
// without regard to case, keeps its own spelling; any other name, dots and
// all, gets it appended (a host name's dots belong to its name), in place
// of trailing dots.
void SetExtension(std::string& name, std::string_view source);
// The name without the part from its last ".".
std::string WithoutExtension(std::string_view name);

// Shortens a path longer than maxLen: its first directory becomes "...",
// then the directories after the dots go one by one while it is still too
// long. The last directory always stays.
void ShortenPath(std::string& path, std::size_t maxLen);

// A name in at most width columns: a longer one keeps its start and its
// extension (from the last ".") with kEllipsis between them; a name without
// one, or with one too long for half the width, keeps its last characters.
inline constexpr std::string_view kEllipsis = "...";
std::string ShortenName(std::string_view name, std::size_t width);

bool EqualNoCase(std::string_view a, std::string_view b);
// Order without regard to case; names equal that way are ordered by bytes.
bool LessNoCase(std::string_view a, std::string_view b);

}  // namespace textui
