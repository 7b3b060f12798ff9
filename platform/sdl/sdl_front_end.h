// The window front end: the PC's picture in an SDL2 window, its sound on the
// audio device, keys and mouse from the window.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/sound_renderer.h"
#include "platform/host/present_pacer.h"
#include "platform/host/settings.h"
#include "platform/host/video_out.h"
#include "platform/host/window_loader.h"
#include "platform/machine.h"
#include "platform/sdl/button_hold.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/layout.h"

namespace pc::sdl {

// The BIOS key word for an SDL key with the modifiers held; 0 when a PC has
// none. With Ctrl or Alt a letter key is the letter the layout puts on it
// (`layout_key`, SDL's key code), so Alt-S stays Alt-S on any layout.
std::uint16_t KeyWordOfSdl(SDL_Scancode scancode, std::uint16_t sdl_mods,
                           SDL_Keycode layout_key = SDLK_UNKNOWN);
// The scan code a main-block key that types a character has on a US
// keyboard; 0 for the other keys.
std::uint8_t UsScanCode(SDL_Scancode scancode);
// Whether a key types a character of the layout's, which then comes as text
// input: the letters, digits and punctuation of the main block.
bool TypesText(SDL_Scancode scancode);
// The key word for a character the layout typed on a key: the key's US scan
// code and the character in code page 437, as a DOS keyboard driver for the
// layout gave it; 0 for a character code page 437 lacks, or a control character.
std::uint16_t KeyWordOfText(std::uint8_t us_scan_code, char32_t ch);
// The US scan code of an X server's key code (the Linux input code + 8, which
// for the main block is the PC's scan code); 0 outside the main block.
std::uint8_t ScanCodeOfX11Key(unsigned keycode);
// The BIOS shift-flag byte (0040:0017) for SDL's modifier state.
std::uint8_t ShiftFlagsOfSdl(std::uint16_t sdl_mods);

// The audio stream against the host's clock: `origin` is the emulated time of
// its first sample, `opened_ns` the host time (steady clock) it stood for.
// When the device's clock and the host's drift further apart than a few
// buffers, the stream is anchored again from where it is.
struct AudioAnchor {
  Ticks origin = 0;
  std::int64_t opened_ns = 0;
  // A buffer is due at host time `now_ns`, `played` ticks into the stream.
  void Follow(std::int64_t now_ns, Ticks played);
};

class SdlFrontEnd final : public FrontEnd {
 public:
  SdlFrontEnd(std::string program_name, WindowOptions options);
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  void Idle(Ticks until) override;
  void Refresh() override;

 private:
  // Why the program is held; it runs again when no reason is left.
  enum PauseReason : std::uint8_t { kPausedByKey = 1, kPausedUnfocused = 2, kPausedHidden = 4 };
  // A key whose character is still to come as text input.
  struct PendingKey {
    std::uint8_t scan_code = 0;
    SDL_Keycode layout_key = SDLK_UNKNOWN;
    std::uint16_t alt_word = 0;  // handed over if no text comes (Right Alt on a US layout)
  };

  void Start();
  void OpenAudio();
  bool OpenAudioDevice();
  void RestAudio(Ticks now);
  void Present(bool force);
  // What the front end draws over the PC's picture before it is shown.
  void DrawMarks(Frame& frame) const;
  void DrawPointer(Frame& frame) const;
  // Puts the frame into the window, scaled; only the rows that changed since
  // the last frame unless `whole`.
  void ShowFrame(Frame frame, bool whole);
  bool Still(Ticks now) const;
  void LogTime(const char* what) const;
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  void HandleController(const SDL_Event& event);
  void FlushPendingKey();
  void HoldWhilePaused();
  void Screenshot();
  // The window's title: the program's name, and whether it is paused.
  std::string BaseTitle() const;
  void ShowInTitle(const std::string& message);
  int TitleWaitMs(int timeout_ms);
  void RememberWindow();
  static void AudioCallback(void* self, Uint8* stream, int length);

  std::string name_;
  WindowOptions options_;
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  Rect picture_;
  std::uint64_t shown_fingerprint_ = 0;
  bool dirty_ = true;
  bool input_ = false;  // an event came since the screen was last looked at
  PresentPacer pacer_;
  Ticks last_pump_ = 0;
  Frame shown_;                            // the last frame put into the window
  std::vector<ScaleStep> columns_, rows_;  // from the frame to the picture
  std::vector<std::uint32_t> scaled_;      // the frame's rows at the picture's width
  std::vector<std::uint32_t> row_;
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> timing_log_;
  bool fullscreen_ = false;
  ButtonHold buttons_;
  std::uint8_t paused_ = 0;  // PauseReason bits
  bool close_requested_ = false;
  int quit_signal_ = 0;
  std::optional<PendingKey> pending_key_;
  // The physical key of the X server's latest key press, whose text may come
  // without a key event of SDL's (a character SDL has no key for); 0 if none.
  std::uint8_t x11_scan_code_ = 0;
  bool text_handed_over_ = false;  // the latest key's text went out as a key word
  Gamepad gamepad_;
  struct ControllerClose {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  std::vector<std::unique_ptr<SDL_GameController, ControllerClose>> controllers_;
  // Until when the title shows a message (a screenshot's file).
  std::optional<std::chrono::steady_clock::time_point> title_until_;

  SDL_AudioDeviceID audio_ = 0;
  bool audio_resting_ = false;  // closed during a silence, opened by the next sound
  std::mutex audio_mutex_;
  std::vector<SoundEvent> audio_events_;
  audio::SoundRenderer renderer_audio_;
  AudioAnchor audio_anchor_;
  std::vector<std::int16_t> audio_buffer_;
  std::atomic<int> silent_buffers_ = 0;  // audio buffers of silence in a row
};

}  // namespace pc::sdl
