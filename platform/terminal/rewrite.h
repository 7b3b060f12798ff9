// Byte strings of a stream replaced by others, however the stream is cut up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

struct Replacement {
  std::string from;  // not empty
  std::string to;
};

class StreamRewriter {
 public:
  explicit StreamRewriter(std::vector<Replacement> replacements);

  // The bytes that can go out now; the start of a string to replace is held
  // back until the next piece shows whether it is one.
  std::string Feed(std::string_view bytes);
  // What is held back, as it came: the stream has paused or ended.
  std::string Flush();

 private:
  // Whether the end of the text could still grow into a `from`.
  bool MayStartOne(std::string_view tail) const;

  std::vector<Replacement> replacements_;
  std::string held_;
};

// The RGB form of black in a direct-colour entry's syntax, from what the
// entry sends for two colours that differ only in one component, 1 in one and
// 2 in the other (0x000100 and 0x000200, say; low values are palette
// indices): the two differ only in that digit. Empty when they do not.
std::optional<std::string> RgbZeroFrom(std::string_view for_one, std::string_view for_two);

}  // namespace pc::terminal
