// Fuzz target: terminal input through the decoder. The first byte says where
// the rest is cut in two, as bytes come from a terminal in pieces; what the
// decoder makes of the pieces must be what it makes of the whole, every event
// must be one a program can take, and nothing may overflow.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/keyboard.h"
#include "platform/machine/cp437.h"
#include "platform/terminal/decode.h"

namespace {

using pc::terminal::Decoder;
using pc::terminal::Event;
using pc::terminal::InputEncoding;

std::vector<Event> Decode(std::string_view bytes, std::size_t cut, InputEncoding encoding) {
  Decoder d(encoding);
  d.Feed(bytes.substr(0, cut));
  std::vector<Event> events = d.Take();
  d.Feed(bytes.substr(cut));
  d.Flush();
  for (const Event& e : d.Take()) {
    events.push_back(e);
  }
  return events;
}

bool Same(const Event& a, const Event& b) {
  return a.kind == b.kind && a.key == b.key && a.mouse == b.mouse && a.notches == b.notches;
}

void Check(const Event& e) {
  constexpr int kLargestCell = 0xFFFF;
  if (e.mouse.column < 0 || e.mouse.row < 0 || e.mouse.column > kLargestCell ||
      e.mouse.row > kLargestCell || (e.mouse.buttons & ~3) != 0 || e.notches < -1 ||
      e.notches > 1) {
    std::abort();
  }
  if (e.kind == Event::Kind::Key) {
    if (e.key.is_char) {
      if (e.key.ch > 0x10FFFF) std::abort();
      if (const auto c = pc::UnicodeToCp437(e.key.ch)) (void)pc::KeyWordForChar(*c, e.key.mods);
    } else {
      (void)pc::KeyWordFor(e.key.key, e.key.mods);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const InputEncoding encoding =
      (data[0] & 0x80) != 0 ? InputEncoding::LocaleBytes : InputEncoding::Utf8;
  const std::size_t cut = bytes.empty() ? 0 : (data[0] & 0x7F) % (bytes.size() + 1);
  const std::vector<Event> whole = Decode(bytes, bytes.size(), encoding);
  const std::vector<Event> pieces = Decode(bytes, cut, encoding);
  if (whole.size() != pieces.size() || whole.size() > bytes.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    Check(whole[i]);
    if (!Same(whole[i], pieces[i])) std::abort();
  }
  return 0;
}
