/*
 * Replaces byte strings in a stream that arrives in arbitrary pieces. Feed joins each piece to
 * what was held back, and holds again an end that may still grow into a match. Flush gives that
 * end up unchanged.
 */
#include "platform/terminal/rewrite.h"

#include <algorithm>
#include <utility>

namespace pc::terminal {

StreamRewriter::StreamRewriter(std::vector<Replacement> replacements)
    : replacements_(std::move(replacements)) {}

// A tail as long as the whole string would already have matched in Feed, so only shorter ones
// count.
bool StreamRewriter::MayStartOne(std::string_view tail) const {
  return std::ranges::any_of(replacements_, [tail](const Replacement& r) {
    return tail.size() < r.from.size() && std::string_view(r.from).starts_with(tail);
  });
}

std::string StreamRewriter::Feed(std::string_view bytes) {
  held_.append(bytes);
  const std::string_view text = held_;
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    // The first match in list order wins, even over a longer one later.
    const auto found = std::ranges::find_if(
        replacements_, [rest](const Replacement& r) { return rest.starts_with(r.from); });
    if (found != replacements_.end()) {
      out += found->to;
      at += found->from.size();
    } else if (MayStartOne(rest)) {
      // With "abc" to replace, "xab" sends "x" and holds "ab" until more comes.
      break;
    } else {
      out += text[at++];
    }
  }
  held_.erase(0, at);
  return out;
}

std::string StreamRewriter::Flush() { return std::exchange(held_, {}); }

std::optional<std::string> RgbZeroFrom(std::string_view for_one, std::string_view for_two) {
  if (for_one.size() != for_two.size()) {
    return std::nullopt;
  }
  const auto [one, two] = std::ranges::mismatch(for_one, for_two);
  // For "0;1;0" and "0;2;0" the result is "0;0;0"; identical strings or a second difference give
  // nothing.
  if (one == for_one.end() || *one != '1' || *two != '2' ||
      !std::equal(one + 1, for_one.end(), two + 1)) {
    return std::nullopt;
  }
  std::string zero(for_one);
  zero[static_cast<std::size_t>(one - for_one.begin())] = '0';
  return zero;
}

}  // namespace pc::terminal
