#include "platform/sdl/sdl_front_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/bios/font.h"
#include "platform/dos/unique_fd.h"
#include "platform/host/console_out.h"
#include "platform/host/keyboard.h"
#include "platform/host/signals.h"
#include "platform/host/wheel.h"
#include "platform/keys.h"
#include "platform/machine/cp437.h"
#include "platform/program.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/x11_keys.h"

namespace pc::sdl {
namespace {

// Sound is rendered this far behind the program, so late writes still land;
// with the device's buffer the delay stays near 50 ms.
constexpr Ticks kAudioLatency = kTimerClockHz * 25 / 1000;
// When the audio device's clock and the host's drift further apart than this,
// the stream is anchored again (AudioAnchor).
constexpr Ticks kAudioMaxDrift = kTimerClockHz * 60 / 1000;
constexpr int kAudioSamples = 512;
// How long the title names a screenshot's file.
constexpr std::chrono::seconds kTitleMessageTime{4};
// While paused the window still answers the desktop (redraws, signals) this often.
constexpr int kPausedWaitMs = 100;
// The key left of Z on keyboards with 102 keys, which a US keyboard lacks.
constexpr std::uint8_t kScanCode102nd = 0x56;
// After this many buffers of silence in a row (about a quarter second) the
// sound counts as silent.
constexpr int kSilentBuffers = 20;
// A screen unchanged this long, with no sound, waits on nothing: the halted
// program then sleeps up to kStillWait at a time, and the timer interrupts
// due meanwhile are delivered together afterwards, each at its own time.
constexpr Ticks kStillAfter = kTimerClockHz / 2;
constexpr Ticks kStillWait = kTimerClockHz / 20;
// A still, silent screen for this long closes the audio device until the next
// sound.
constexpr Ticks kAudioRestAfter = 2 * kTimerClockHz;
// The environment variable that names a file for the window's time stamps
// (the window opened, a key came, a frame was presented), for benchmarks.
constexpr const char* kTimingLogVariable = "VISTREL_TIMING_LOG";

// SDL's drivers that show nobody anything. SDL moves on to them when the
// display refuses a connection, as an X server can for a moment when a
// client has just left; the window is then tried again a few times instead.
constexpr std::array<std::string_view, 2> kUnseenVideoDrivers = {"offscreen", "dummy"};
constexpr int kVideoAttempts = 5;
constexpr Uint32 kVideoRetryMs = 50;

// Video and events on a display somebody sees, or on the driver the user
// named in SDL_VIDEODRIVER.
bool InitVideo() {
  const bool named = std::getenv("SDL_VIDEODRIVER") != nullptr;
  for (int attempt = 0; attempt < kVideoAttempts; ++attempt) {
    if (attempt > 0) SDL_Delay(kVideoRetryMs);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) continue;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (named || (driver != nullptr &&
                  std::ranges::find(kUnseenVideoDrivers, driver) == kUnseenVideoDrivers.end())) {
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  return false;
}

// Our mouse arrow, 11 x 16: '#' outline, '.' fill.
constexpr const char* kArrow[] = {
    "#          ", "##         ", "#.#        ", "#..#       ", "#...#      ", "#....#     ",
    "#.....#    ", "#......#   ", "#.......#  ", "#........# ", "#.....#####", "#..#..#    ",
    "#.# #..#   ", "##  #..#   ", "#    #..#  ", "      ##   ",
};

struct ScanKey {
  SDL_Scancode scancode;
  PcKey key;
};

constexpr ScanKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_KP_ENTER, PcKey::PadEnter},
    {SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_PAGEUP, PcKey::PgUp},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PgDn},
    {SDL_SCANCODE_INSERT, PcKey::Ins},
    {SDL_SCANCODE_DELETE, PcKey::Del},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::PadSlash},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::PadStar},
    {SDL_SCANCODE_KP_MINUS, PcKey::PadMinus},
    {SDL_SCANCODE_KP_PLUS, PcKey::PadPlus},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
};

// Keypad keys without Num Lock act as the cursor keys, as on a PC.
constexpr ScanKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, PcKey::Up},     {SDL_SCANCODE_KP_2, PcKey::Down},
    {SDL_SCANCODE_KP_4, PcKey::Left},   {SDL_SCANCODE_KP_6, PcKey::Right},
    {SDL_SCANCODE_KP_7, PcKey::Home},   {SDL_SCANCODE_KP_1, PcKey::End},
    {SDL_SCANCODE_KP_9, PcKey::PgUp},   {SDL_SCANCODE_KP_3, PcKey::PgDn},
    {SDL_SCANCODE_KP_0, PcKey::Ins},    {SDL_SCANCODE_KP_PERIOD, PcKey::Del},
    {SDL_SCANCODE_KP_5, PcKey::Centre},
};

// The US layout: unshifted and shifted characters by scancode.
struct ScanChar {
  SDL_Scancode scancode;
  char plain;
  char shifted;
};

constexpr ScanChar kCharKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_SEMICOLON, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},       {SDL_SCANCODE_SPACE, ' ', ' '},
};

// Keys that only change what the others type: they neither type nor end a pause.
constexpr SDL_Scancode kModifierKeys[] = {
    SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT,   SDL_SCANCODE_LALT,         SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RCTRL, SDL_SCANCODE_RSHIFT,   SDL_SCANCODE_RALT,         SDL_SCANCODE_RGUI,
    SDL_SCANCODE_MODE,  SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
};

bool IsModifierKey(SDL_Scancode scancode) {
  return std::find(std::begin(kModifierKeys), std::end(kModifierKeys), scancode) !=
         std::end(kModifierKeys);
}

}  // namespace

std::uint8_t UsScanCode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return ScanCode(
        KeyWordForChar(static_cast<std::uint8_t>('a' + (scancode - SDL_SCANCODE_A)), {}));
  }
  if (scancode == SDL_SCANCODE_NONUSBACKSLASH) {
    return kScanCode102nd;
  }
  for (const ScanChar& k : kCharKeys) {
    if (k.scancode == scancode && scancode != SDL_SCANCODE_SPACE) {
      return ScanCode(KeyWordForChar(static_cast<std::uint8_t>(k.plain), {}));
    }
  }
  return 0;
}

namespace {

constexpr ScanKey kKeypadDigits[] = {
    {SDL_SCANCODE_KP_0, PcKey::Pad0},        {SDL_SCANCODE_KP_1, PcKey::Pad1},
    {SDL_SCANCODE_KP_2, PcKey::Pad2},        {SDL_SCANCODE_KP_3, PcKey::Pad3},
    {SDL_SCANCODE_KP_4, PcKey::Pad4},        {SDL_SCANCODE_KP_5, PcKey::Pad5},
    {SDL_SCANCODE_KP_6, PcKey::Pad6},        {SDL_SCANCODE_KP_7, PcKey::Pad7},
    {SDL_SCANCODE_KP_8, PcKey::Pad8},        {SDL_SCANCODE_KP_9, PcKey::Pad9},
    {SDL_SCANCODE_KP_PERIOD, PcKey::PadDot},
};

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void AudioAnchor::Follow(std::int64_t now_ns, Ticks played) {
  const Ticks drift = (now_ns - opened_ns) * kTimerClockHz / 1'000'000'000 - played;
  if (drift > kAudioMaxDrift || drift < -kAudioMaxDrift) {
    // The start moves with the stream: measured from the old one, every
    // later buffer would shift the stream by the whole drift once more.
    origin += drift;
    opened_ns += drift * 1'000'000'000 / kTimerClockHz;
  }
}

std::uint16_t KeyWordOfSdl(SDL_Scancode scancode, std::uint16_t sdl_mods, SDL_Keycode layout_key) {
  const KeyModifiers mods{.shift = (sdl_mods & KMOD_SHIFT) != 0,
                          .ctrl = (sdl_mods & KMOD_CTRL) != 0,
                          .alt = (sdl_mods & KMOD_ALT) != 0};
  if ((mods.ctrl || mods.alt) && layout_key >= SDLK_a && layout_key <= SDLK_z &&
      TypesText(scancode)) {
    KeyModifiers typed = mods;
    typed.shift = false;
    return KeyWordForChar(static_cast<std::uint8_t>(layout_key), typed);
  }
  for (const ScanKey& k : kNamedKeys) {
    if (k.scancode == scancode) {
      return KeyWordFor(k.key, mods);
    }
  }
  const bool num_lock = (sdl_mods & KMOD_NUM) != 0;
  if (num_lock && !mods.shift) {
    for (const ScanKey& k : kKeypadDigits) {
      if (k.scancode == scancode) {
        return KeyWordFor(k.key, mods);
      }
    }
  }
  for (const ScanKey& k : kKeypadKeys) {
    if (k.scancode == scancode) {
      return KeyWordFor(k.key, mods);
    }
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    const bool caps = (sdl_mods & KMOD_CAPS) != 0;
    const char base = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    const bool upper = mods.shift != caps;
    // The character already carries Shift and Caps Lock.
    KeyModifiers typed = mods;
    typed.shift = false;
    return KeyWordForChar(static_cast<std::uint8_t>(upper ? base - 'a' + 'A' : base), typed);
  }
  for (const ScanChar& k : kCharKeys) {
    if (k.scancode == scancode) {
      return KeyWordForChar(static_cast<std::uint8_t>(mods.shift ? k.shifted : k.plain), mods);
    }
  }
  return 0;
}

bool TypesText(SDL_Scancode scancode) { return UsScanCode(scancode) != 0; }

std::uint16_t KeyWordOfText(std::uint8_t us_scan_code, char32_t ch) {
  const std::optional<std::uint8_t> code = UnicodeToCp437(ch);
  if (!code || *code < 0x20 || *code == 0x7F) {
    return 0;
  }
  return static_cast<std::uint16_t>(us_scan_code << 8 | *code);
}

std::uint8_t ScanCodeOfX11Key(unsigned keycode) {
  constexpr unsigned kOffset = 8;
  return keycode > kOffset && keycode - kOffset <= kScanCode102nd
             ? static_cast<std::uint8_t>(keycode - kOffset)
             : std::uint8_t{0};
}

std::uint8_t ShiftFlagsOfSdl(std::uint16_t sdl_mods) {
  std::uint8_t flags = 0;
  if (sdl_mods & KMOD_RSHIFT) flags |= kShiftFlagRightShift;
  if (sdl_mods & KMOD_LSHIFT) flags |= kShiftFlagLeftShift;
  if (sdl_mods & KMOD_CTRL) flags |= kShiftFlagCtrl;
  if (sdl_mods & KMOD_ALT) flags |= kShiftFlagAlt;
  if (sdl_mods & KMOD_NUM) flags |= kShiftFlagNumLock;
  if (sdl_mods & KMOD_CAPS) flags |= kShiftFlagCapsLock;
  return flags;
}

SdlFrontEnd::SdlFrontEnd(std::string program_name, WindowOptions options)
    : name_(std::move(program_name)), options_(options) {}

SdlFrontEnd::~SdlFrontEnd() {
  if (audio_ != 0) {
    SDL_CloseAudioDevice(audio_);
  }
  SetSoundListener(nullptr);
  RememberWindow();
  controllers_.clear();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (started_) {
    ReleaseQuitSignals();
    SDL_Quit();
  }
}

void SdlFrontEnd::Start() {
  started_ = true;
  const bool display =
      std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  // Signals are the program's to answer (a signal ends the game at once,
  // closing the window asks first), so SDL must not turn them into a close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!display || !InitVideo()) {
    std::fprintf(stderr, "%s: no display to open a window on (use --headless, or --terminal)\n",
                 name_.c_str());
    throw ProgramExit{1};
  }
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  const int desktop_w = desktop.w > 0 ? desktop.w : 1280;
  const int desktop_h = desktop.h > 0 ? desktop.h : 960;
  Aspect size = WindowSize(options_.scale, options_.square_pixels, desktop_w, desktop_h);
  // A size the player left the window at, unless the command line gives a scale.
  if (options_.settings != nullptr && options_.scale == 0) {
    if (const auto remembered = options_.settings->Get(kSettingWindow)) {
      if (const auto size_setting = SettingWindowSize(*remembered)) {
        size = {std::min(size_setting->width, desktop_w),
                std::min(size_setting->height, desktop_h)};
      }
    }
    if (const auto remembered = options_.settings->Get(kSettingFullscreen)) {
      fullscreen_ = SettingFlag(*remembered).value_or(false);
    }
  }
  window_ =
      SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    SetWindowIcon(window_, options_.icon_png);
  }
  // The picture is small and presents are paced, so it is scaled here and
  // written straight into the window's own pixels; a GPU renderer (on many
  // hosts a software rasteriser) would cost more memory, threads and start-up
  // time than it saves. Where the display has no such pixels (Wayland), SDL
  // provides them through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (window_ != nullptr && SDL_GetWindowSurface(window_) == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  }
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    std::fprintf(stderr, "%s: cannot open a window: %s (use --headless)\n", name_.c_str(),
                 SDL_GetError());
    throw ProgramExit{1};
  }
  if (fullscreen_) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // Characters come as the user's layout types them, each with its key.
  SDL_StartTextInput();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (const char* log = std::getenv(kTimingLogVariable); log != nullptr && *log != '\0') {
    timing_log_.reset(std::fopen(log, "a"));
  }
  LogTime("open");
  CatchQuitSignals();
  OpenAudio();
  // Controllers plugged in now or later announce themselves as events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlFrontEnd::RememberWindow() {
  if (options_.settings == nullptr || window_ == nullptr) {
    return;
  }
  Settings& settings = *options_.settings;
  settings.Set(kSettingFullscreen, fullscreen_ ? "yes" : "no");
  if (!fullscreen_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
      settings.Set(kSettingWindow, std::to_string(w) + "x" + std::to_string(h));
    }
  }
  if (!settings.Save()) {
    std::fprintf(stderr, "%s: could not save the window's settings\n", name_.c_str());
  }
}

namespace {

// Standard error sent to /dev/null for a while: the sound libraries under
// SDL print pages of their own while they look for a device.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const dos::UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (saved_.valid() && null.valid()) ::dup2(null.get(), STDERR_FILENO);
  }
  ~QuietStderr() {
    if (saved_.valid()) ::dup2(saved_.get(), STDERR_FILENO);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  dos::UniqueFd saved_;
};

}  // namespace

void SdlFrontEnd::OpenAudio() {
  bool opened = false;
  {
    const QuietStderr quiet;
    opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenAudioDevice();
  }
  if (!opened) {
    // No sound device: one line, and the program plays on without sound.
    std::fprintf(stderr, "%s: no sound device (%s); playing without sound\n", name_.c_str(),
                 SDL_GetError());
    return;
  }
  SetSoundListener([this](const SoundEvent& e) {
    if (audio_resting_) {
      audio_resting_ = false;
      OpenAudioDevice();
    }
    if (audio_ == 0) {
      return;  // the device could not be opened again: no more sound
    }
    std::lock_guard lock(audio_mutex_);
    audio_events_.push_back(e);
  });
}

bool SdlFrontEnd::OpenAudioDevice() {
  SDL_AudioSpec want{};
  want.freq = audio::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioSamples;
  want.callback = &SdlFrontEnd::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) {
    return false;
  }
  // The stream goes on from the samples made so far, which end now, less the
  // latency: a device opened again after a rest continues the same stream.
  const std::int64_t made = renderer_audio_.SamplesRendered();
  audio_anchor_.origin =
      Now() - kAudioLatency - made * kTimerClockHz / renderer_audio_.sample_rate();
  audio_anchor_.opened_ns = SteadyNs() - made * 1'000'000'000 / renderer_audio_.sample_rate();
  silent_buffers_ = 0;
  SDL_PauseAudioDevice(audio_, 0);
  return true;
}

void SdlFrontEnd::RestAudio(Ticks now) {
  // The device's thread wakes for every buffer, silent or not (pausing it
  // does not stop that), so a long silence closes it until the next sound.
  if (audio_ == 0 || silent_buffers_ < kSilentBuffers ||
      now - pacer_.LastPresent() < kAudioRestAfter) {
    return;
  }
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  audio_resting_ = true;
}

void SdlFrontEnd::AudioCallback(void* self_pointer, Uint8* stream, int length) {
  auto& self = *static_cast<SdlFrontEnd*>(self_pointer);
  std::vector<SoundEvent> events;
  {
    std::lock_guard lock(self.audio_mutex_);
    events.swap(self.audio_events_);
  }
  self.audio_anchor_.Follow(SteadyNs(), self.renderer_audio_.SamplesRendered() * kTimerClockHz /
                                            self.renderer_audio_.sample_rate());
  for (SoundEvent e : events) {
    e.at -= self.audio_anchor_.origin;
    self.renderer_audio_.Apply(e);
  }
  const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  // Silence goes on without the cost of rendering it until the next event.
  if (events.empty() && self.silent_buffers_ >= kSilentBuffers &&
      self.renderer_audio_.SkipSilence(count)) {
    std::fill_n(stream, length, Uint8{0});
    return;
  }
  self.audio_buffer_.clear();
  self.renderer_audio_.Render(count, self.audio_buffer_);
  const bool silent =
      events.empty() && std::all_of(self.audio_buffer_.begin(), self.audio_buffer_.end(),
                                    [](std::int16_t sample) { return sample == 0; });
  self.silent_buffers_ = silent ? std::min(self.silent_buffers_ + 1, kSilentBuffers) : 0;
  std::copy_n(reinterpret_cast<const Uint8*>(self.audio_buffer_.data()),
              static_cast<std::size_t>(length), stream);
}

void SdlFrontEnd::DrawPointer(Frame& frame) const {
  const MouseDriver& mouse = Machine().mouse;
  if (!mouse.PointerShown()) {
    return;
  }
  const bool text = frame.height != 200;
  if (text) {
    // The text pointer: screen mask AND cell, XOR cursor mask, on the cell under it.
    const TextScreenView screen = TextScreen();
    const int columns = screen.columns;
    const int col = mouse.x / (640 / columns);
    const int row = mouse.y / 8;
    const std::uint16_t seg = screen.segment;
    const auto at = static_cast<std::uint16_t>((row * columns + col) * 2);
    const std::uint16_t cell = PeekW(seg, at);
    const auto shown = static_cast<std::uint16_t>((cell & mouse.screen_mask) ^ mouse.cursor_mask);
    const int cell_w = frame.width / columns;
    const std::uint32_t fg = PaletteColour(shown >> 8 & 15);
    const std::uint32_t bg = PaletteColour(shown >> 12 & 15);
    const auto glyphs = Font8x8();
    for (int y = 0; y < 16; ++y) {
      const std::uint8_t bits = glyphs[(shown & 0xFF) * 8 + y / 2];
      for (int x = 0; x < cell_w; ++x) {
        const int px = col * cell_w + x;
        const int py = row * 16 + y;
        if (px < frame.width && py < frame.height) {
          frame.pixels[py * frame.width + px] = (bits >> (7 - x * 8 / cell_w) & 1) ? fg : bg;
        }
      }
    }
    return;
  }
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 11; ++x) {
      const char c = kArrow[y][x];
      const int px = mouse.x + x;
      const int py = mouse.y + y / 2;  // the arrow keeps its shape on tall pixels
      if (c == ' ' || px >= frame.width || py >= frame.height) {
        continue;
      }
      frame.pixels[py * frame.width + px] = c == '#' ? 0x000000 : 0xFFFFFF;
    }
  }
}

void SdlFrontEnd::DrawMarks(Frame& frame) const {
  DrawPointer(frame);
  if (paused_ != 0) {
    DrawPausedMark(frame);
  }
}

void SdlFrontEnd::Present(bool force) {
  const Ticks now = HostTime();
  const std::uint64_t fingerprint = VideoFingerprint() ^
                                    (std::uint64_t(std::uint16_t(Machine().mouse.x)) << 20) ^
                                    (std::uint64_t(std::uint16_t(Machine().mouse.y)) << 40) ^
                                    (Machine().mouse.PointerShown() ? 0x5A5A : 0);
  if (!force && !dirty_ && fingerprint == shown_fingerprint_) {
    pacer_.Looked(now);
    return;
  }
  shown_fingerprint_ = fingerprint;
  Frame frame = RenderVideo({.cursor = true});
  DrawMarks(frame);
  ShowFrame(std::move(frame), std::exchange(dirty_, false) || force);
  pacer_.Presented(now);
  LogTime("present");
}

void SdlFrontEnd::ShowFrame(Frame frame, bool whole) {
  SDL_Surface* const surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    return;
  }
  const Rect picture = FitPicture(surface->w, surface->h, PictureAspect(options_.square_pixels));
  const auto width = static_cast<std::size_t>(frame.width);
  const auto picture_w = static_cast<std::size_t>(picture.w);
  if (picture != picture_ || frame.width != shown_.width || frame.height != shown_.height) {
    whole = true;
    picture_ = picture;
    columns_ = SharpScale(frame.width, picture.w);
    rows_ = SharpScale(frame.height, picture.h);
    scaled_.assign(static_cast<std::size_t>(frame.height) * picture_w, 0);
    row_.resize(picture_w);
  }
  // The frame's changed rows, scaled across.
  std::vector<bool> changed(static_cast<std::size_t>(frame.height), whole);
  for (std::size_t y = 0; y < changed.size(); ++y) {
    const std::uint32_t* const source = frame.pixels.data() + y * width;
    if (!whole && std::equal(source, source + width, shown_.pixels.data() + y * width)) {
      continue;
    }
    changed[y] = true;
    std::uint32_t* const out = scaled_.data() + y * picture_w;
    for (std::size_t x = 0; x < picture_w; ++x) {
      const ScaleStep step = columns_[x];
      out[x] = step.weight == 0 ? source[step.from]
                                : Blend(source[step.from], source[step.from + 1], step.weight);
    }
  }

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // Window pixels as XRGB go in as they are; other layouts are converted.
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const auto put = [&](int y, const std::uint32_t* pixels) {
    auto* const target = static_cast<std::uint8_t*>(surface->pixels) +
                         static_cast<std::ptrdiff_t>(picture.y + y) * surface->pitch +
                         static_cast<std::ptrdiff_t>(picture.x) * surface->format->BytesPerPixel;
    if (direct) {
      std::copy_n(pixels, picture_w, reinterpret_cast<std::uint32_t*>(target));
    } else {
      SDL_ConvertPixels(picture.w, 1, SDL_PIXELFORMAT_RGB888, pixels, picture.w * 4,
                        surface->format->format, target, surface->pitch);
    }
  };
  std::vector<SDL_Rect> updated;
  for (int y = 0; y < picture.h; ++y) {
    const ScaleStep step = rows_[static_cast<std::size_t>(y)];
    if (!changed[step.from] && !(step.weight != 0 && changed[step.from + 1u])) {
      continue;
    }
    const std::uint32_t* const a = scaled_.data() + step.from * picture_w;
    if (step.weight == 0) {
      put(y, a);
    } else {
      const std::uint32_t* const b = a + picture_w;
      for (std::size_t x = 0; x < picture_w; ++x) row_[x] = Blend(a[x], b[x], step.weight);
      put(y, row_.data());
    }
    if (!updated.empty() && updated.back().y + updated.back().h == picture.y + y) {
      ++updated.back().h;
    } else {
      updated.push_back({picture.x, picture.y + y, picture.w, 1});
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!updated.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
  }
  shown_ = std::move(frame);
}

bool SdlFrontEnd::Still(Ticks now) const {
  return now - pacer_.LastPresent() >= kStillAfter &&
         (audio_ == 0 || silent_buffers_ >= kSilentBuffers) &&
         !buttons_.NextChange(Machine().mouse.button_reads) && !gamepad_.NextRepeat();
}

void SdlFrontEnd::LogTime(const char* what) const {
  if (timing_log_ == nullptr) {
    return;
  }
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::fprintf(timing_log_.get(), "%s %lld\n", what, static_cast<long long>(ns));
  std::fflush(timing_log_.get());
}

std::string SdlFrontEnd::BaseTitle() const { return paused_ != 0 ? name_ + " - Paused" : name_; }

void SdlFrontEnd::ShowInTitle(const std::string& message) {
  SDL_SetWindowTitle(window_, (name_ + " - " + message).c_str());
  title_until_ = std::chrono::steady_clock::now() + kTitleMessageTime;
}

// The wait for events, shortened so the title's message goes in time.
int SdlFrontEnd::TitleWaitMs(int timeout_ms) {
  if (!title_until_) {
    return timeout_ms;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        *title_until_ - std::chrono::steady_clock::now())
                        .count();
  if (left <= 0) {
    SDL_SetWindowTitle(window_, BaseTitle().c_str());
    title_until_.reset();
    return timeout_ms;
  }
  return std::min<int>(timeout_ms, static_cast<int>(left) + 1);
}

void SdlFrontEnd::Screenshot() {
  const std::filesystem::path directory = PicturesDirectory(options_.started_in);
  if (const auto saved =
          SaveScreenshot(directory, name_, RenderVideo(), PictureAspect(options_.square_pixels))) {
    ShowInTitle("saved " + saved->string());
  } else {
    std::fprintf(stderr, "%s: could not save a screenshot in %s\n", name_.c_str(),
                 directory.c_str());
    ShowInTitle("could not save a screenshot in " + directory.string());
  }
}

void SdlFrontEnd::FlushPendingKey() {
  if (pending_key_ && pending_key_->alt_word != 0) {
    PushKey(pending_key_->alt_word);
  }
  pending_key_.reset();
}

void SdlFrontEnd::HandleKey(const SDL_KeyboardEvent& key) {
  const auto mods = static_cast<std::uint16_t>(key.keysym.mod);
  SetShiftFlags(ShiftFlagsOfSdl(mods));
  if (key.type == SDL_KEYUP) {
    return;
  }
  const SDL_Scancode sc = key.keysym.scancode;
  const bool screenshot = sc == SDL_SCANCODE_PRINTSCREEN || sc == SDL_SCANCODE_F12;
  if (paused_ != 0 && !screenshot) {
    // The next key ends a pause and goes no further, its text neither, as on a PC.
    if (!IsModifierKey(sc)) {
      paused_ = static_cast<std::uint8_t>(paused_ & ~kPausedByKey);
      text_handed_over_ = true;
    }
    return;
  }
  if (sc == SDL_SCANCODE_PAUSE && (mods & KMOD_CTRL) == 0) {
    paused_ |= kPausedByKey;
    return;
  }
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (mods & KMOD_ALT)) {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    dirty_ = true;
    return;
  }
  if (screenshot) {
    Screenshot();
    return;
  }
  // Ctrl and Left Alt make a key word of their own; Right Alt may be the
  // layout's AltGr, which types characters, so its text decides.
  if (TypesText(sc) && (mods & (KMOD_CTRL | KMOD_LALT)) == 0) {
    const std::uint16_t alt_word =
        (mods & KMOD_RALT) != 0 ? KeyWordOfSdl(sc, mods, key.keysym.sym) : std::uint16_t{0};
    // The X server names the physical key even where SDL follows the layout.
    const std::uint8_t scan_code = x11_scan_code_ != 0 ? x11_scan_code_ : UsScanCode(sc);
    pending_key_ = PendingKey{scan_code, key.keysym.sym, alt_word};
    return;
  }
  text_handed_over_ = true;
  if (const std::uint16_t word = KeyWordOfSdl(sc, mods, key.keysym.sym); word != 0) {
    PushKey(word);
  }
}

void SdlFrontEnd::HandleText(const char* text) {
  if (!pending_key_ && std::exchange(text_handed_over_, false)) {
    return;  // the text of a key already handed over (Space, the keypad)
  }
  // Text without a key event of SDL's still has its physical key.
  const PendingKey key = pending_key_.value_or(PendingKey{x11_scan_code_, SDLK_UNKNOWN, 0});
  pending_key_.reset();
  const std::optional<std::u32string> chars = DecodeUtf8(text);
  if (!chars) {
    return;
  }
  // Right Alt that leaves the character as it was is Alt, not AltGr.
  if (key.alt_word != 0 && chars->size() == 1 &&
      std::tolower(static_cast<int>((*chars)[0])) == static_cast<int>(key.layout_key)) {
    PushKey(key.alt_word);
    return;
  }
  for (const char32_t ch : *chars) {
    if (const std::uint16_t word = KeyWordOfText(key.scan_code, ch); word != 0) {
      PushKey(word);
    }
  }
}

void SdlFrontEnd::HandleWindowEvent(const SDL_WindowEvent& window) {
  dirty_ = true;
  const auto clear = [this](PauseReason reason) {
    paused_ = static_cast<std::uint8_t>(paused_ & ~reason);
  };
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      paused_ |= kPausedUnfocused;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      clear(kPausedUnfocused);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      paused_ |= kPausedHidden;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      clear(kPausedHidden);
      break;
    default:
      break;
  }
}

void SdlFrontEnd::HandleController(const SDL_Event& event) {
  std::vector<std::uint16_t> keys;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_.emplace_back(c);
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&event](const auto& c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get())) ==
               event.cdevice.which;
      });
      gamepad_.ReleaseAll();
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      if (paused_ != 0) {
        // A button ends a pause as a key does.
        paused_ = static_cast<std::uint8_t>(paused_ & ~kPausedByKey);
        return;
      }
      gamepad_.Event(event, HostTime(), keys);
      break;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      // While paused only what is held is noted; nothing is handed over.
      gamepad_.Event(event, HostTime(), keys);
      if (paused_ != 0) return;
      break;
    default:
      return;
  }
  for (const std::uint16_t word : keys) {
    PushKey(word);
  }
}

void SdlFrontEnd::HandleEvent(const SDL_Event& event) {
  input_ = true;
  if (event.type != SDL_TEXTINPUT) {
    FlushPendingKey();
  }
  switch (event.type) {
    case SDL_SYSWMEVENT:
      if (const std::optional<unsigned> keycode = X11KeyPressCode(event)) {
        x11_scan_code_ = ScanCodeOfX11Key(*keycode);
        text_handed_over_ = false;
      }
      break;
    case SDL_QUIT:
      close_requested_ = true;
      paused_ = 0;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      if (event.type == SDL_KEYDOWN) LogTime("key");
      break;
    case SDL_TEXTINPUT:
      if (paused_ == 0) HandleText(event.text.text);
      break;
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      WindowToDriver(picture_, event.motion.x, event.motion.y, x, y);
      SetMousePosition(x, y);
      // Over the picture only the program's pointer shows, where the driver
      // has it and where clicks act; the host's arrow shows on the borders.
      const bool over = event.motion.x >= picture_.x && event.motion.x < picture_.x + picture_.w &&
                        event.motion.y >= picture_.y && event.motion.y < picture_.y + picture_.h;
      SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (paused_ != 0) {
        break;
      }
      const std::uint16_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                                : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                          : 0;
      const std::uint64_t reads = Machine().mouse.button_reads;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_.Press(bit, HostTime(), reads);
      } else {
        buttons_.Release(bit, HostTime(), reads);
      }
      SetMouseButtons(buttons_.Buttons(HostTime(), reads));
      break;
    }
    case SDL_MOUSEWHEEL:
      // SDL counts away from the user as positive, unless the system flips it.
      TurnWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y);
      break;
    default:
      HandleController(event);
      break;
  }
}

void SdlFrontEnd::HoldWhilePaused() {
  FlushPendingKey();
  HoldClock(true);
  const auto held_since = std::chrono::steady_clock::now();
  if (audio_ != 0) {
    SDL_PauseAudioDevice(audio_, 1);
  }
  SDL_SetWindowTitle(window_, BaseTitle().c_str());
  Present(true);
  while (paused_ != 0) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, TitleWaitMs(kPausedWaitMs)) != 0) {
      HandleEvent(event);
      while (paused_ != 0 && SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
      }
    }
    if (const int signal = TakeQuitSignal(); signal != 0) {
      quit_signal_ = signal;
      paused_ = 0;
    }
    if (dirty_) {
      Present(true);
    }
  }
  if (audio_ != 0) {
    // The stream stood still with the program: its clock goes on from there.
    SDL_LockAudioDevice(audio_);
    audio_anchor_.opened_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - held_since)
                                   .count();
    SDL_UnlockAudioDevice(audio_);
    SDL_PauseAudioDevice(audio_, 0);
  }
  SDL_SetWindowTitle(window_, name_.c_str());
  title_until_.reset();
  HoldClock(false);
  dirty_ = true;
}

void SdlFrontEnd::Refresh() {
  FlushConsole();
  if (!started_) {
    // The first picture a program draws opens the window, before it waits.
    if (Peek(kBiosDataSeg, kBdaVideoMode) == 0x03) {
      return;
    }
    Start();
  }
  const Ticks now = HostTime();
  if (pacer_.CheckAtSafePoint(now)) {
    // A busy program still hears the window, once a frame period.
    if (now - last_pump_ >= PresentPacer::kFramePeriod) {
      last_pump_ = now;
      SDL_PumpEvents();
    }
    Present(false);
  }
}

void SdlFrontEnd::Idle(Ticks until) {
  FlushConsole();
  if (!started_) {
    Start();
  }
  const Ticks now = HostTime();
  if (Still(now)) {
    until = std::max(until, now + kStillWait);
    RestAudio(now);
  }
  // After input the program's answer is looked for at once; otherwise the
  // screen is looked at once a frame period, as at safe points.
  if (pacer_.MayPresent(now) && (std::exchange(input_, false) || dirty_ ||
                                 now - pacer_.LastCheck() >= PresentPacer::kFramePeriod)) {
    Present(false);
  } else if (!pacer_.MayPresent(now)) {
    // What changed since the last present goes out once the frame period ends.
    until = std::min(until, pacer_.NextPresent());
  }
  const std::uint64_t reads = Machine().mouse.button_reads;
  if (buttons_.NextChange(reads)) SetMouseButtons(buttons_.Buttons(HostTime(), reads));
  for (const std::optional<Ticks> due : {buttons_.NextChange(reads), gamepad_.NextRepeat()}) {
    if (due) until = std::min(until, *due);
  }
  const int timeout_ms = TitleWaitMs(PresentPacer::WaitMs(HostTime(), until));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
    HandleEvent(event);
    while (SDL_PollEvent(&event) != 0) {
      HandleEvent(event);
    }
  }
  last_pump_ = HostTime();
  FlushPendingKey();
  if (paused_ != 0) {
    HoldWhilePaused();
  }
  if (buttons_.NextChange(reads)) SetMouseButtons(buttons_.Buttons(HostTime(), reads));
  std::vector<std::uint16_t> repeats;
  gamepad_.Repeat(HostTime(), repeats);
  for (const std::uint16_t word : repeats) {
    PushKey(word);
  }
  if (std::exchange(close_requested_, false)) {
    RequestQuit(QuitReason::Close, 0);
  }
  DeliverQuitSignal(quit_signal_ != 0 ? std::exchange(quit_signal_, 0) : TakeQuitSignal());
}

}  // namespace pc::sdl
