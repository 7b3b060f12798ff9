/*
 * Joins the C++ side to the page's script. The js_ functions have JavaScript bodies that reach the
 * program's memory through the HEAP views, and the Page functions wrap them in C++ types. Data
 * goes out as a pointer and a count; an event comes back through buffers that PageNextEvent
 * provides.
 */
#include "platform/web/page.h"

#include <emscripten.h>

#include <array>

namespace pc::web {
namespace {

// clang-format off
EM_JS(void, js_present, (const std::uint8_t* rgba, int width, int height), {
  VistrelWeb.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, js_show_pointer, (int shown), { VistrelWeb.showPointer(shown != 0); });
EM_ASYNC_JS(void, js_wait, (int ms), { await VistrelWeb.wait(ms); });
// Takes the oldest event off the queue, or returns 0 and leaves the buffers alone when there is
// none. The pointers are byte addresses, so they are shifted to element indexes: numbers at
// address 4096 is HEAP32[1024]. Fields the event lacks become 0 or empty text.
EM_JS(int, js_next_event, (int* numbers, double* position, char* code, int code_size,
                           char* key, int key_size), {
  const e = VistrelWeb.events.shift();
  if (e === undefined) return 0;
  HEAP32[(numbers >> 2) + 0] = e.kind;
  HEAP32[(numbers >> 2) + 1] = e.modifiers || 0;
  HEAP32[(numbers >> 2) + 2] = e.button || 0;
  HEAP32[(numbers >> 2) + 3] = e.notches || 0;
  HEAPF64[(position >> 3) + 0] = e.x || 0;
  HEAPF64[(position >> 3) + 1] = e.y || 0;
  stringToUTF8(e.code || "", code, code_size);
  stringToUTF8(e.key || "", key, key_size);
  return 1;
});
EM_JS(int, js_audio_ready, (), { return VistrelWeb.audioReady() ? 1 : 0; });
// The subarray is a view of the program's memory, not a copy.
EM_JS(void, js_play, (const std::int16_t* samples, int count, int rate, double at), {
  VistrelWeb.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate, at);
});
EM_JS(void, js_save_storage, (), { Module.vistrelSaveStorage(); });
// Here slice copies the bytes, so the download does not depend on the caller's buffer, which
// DownloadPrinter::Finish frees soon after.
EM_JS(void, js_download, (const char* name, const std::uint8_t* bytes, int size), {
  VistrelWeb.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, js_ended, (int status), { VistrelWeb.ended(status); });
// clang-format on

constexpr int kTextSize = 64;

}  // namespace

void PagePresent(std::span<const std::uint8_t> rgba, int width, int height) {
  js_present(rgba.data(), width, height);
}

void PageShowPointer(bool shown) { js_show_pointer(shown ? 1 : 0); }

void PageWait(int ms) { js_wait(ms); }

std::optional<PageEvent> PageNextEvent() {
  std::array<int, 4> numbers{};
  std::array<double, 2> position{};
  std::array<char, kTextSize> code{};
  std::array<char, kTextSize> key{};
  if (js_next_event(numbers.data(), position.data(), code.data(), kTextSize, key.data(),
                    kTextSize) == 0) {
    return std::nullopt;
  }
  // The number is cast unchecked, so the script's kinds must follow the order of PageEvent::Kind.
  // Code and key end at their zero byte, and hold at most 63 bytes of text.
  return PageEvent{.kind = static_cast<PageEvent::Kind>(numbers[0]),
                   .code = code.data(),
                   .key = key.data(),
                   .modifiers = numbers[1],
                   .x = position[0],
                   .y = position[1],
                   .button = numbers[2],
                   .notches = numbers[3]};
}

bool PageAudioReady() { return js_audio_ready() != 0; }

void PagePlay(std::span<const std::int16_t> samples, int rate, double at) {
  js_play(samples.data(), static_cast<int>(samples.size()), rate, at);
}

void PageSaveStorage() { js_save_storage(); }

void PageDownload(std::string_view name, std::span<const std::uint8_t> bytes) {
  // UTF8ToString reads up to a zero byte, which a string_view need not have.
  const std::string terminated(name);
  js_download(terminated.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void PageEnded(int status) { js_ended(status); }

}  // namespace pc::web
