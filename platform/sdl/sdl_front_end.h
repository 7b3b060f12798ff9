// The window front end: the PC's picture in an SDL2 window, its sound on the
// audio device, keys and mouse from the window.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/sound_renderer.h"
#include "platform/host/present_pacer.h"
#include "platform/host/video_out.h"
#include "platform/machine.h"
#include "platform/sdl/button_hold.h"
#include "platform/sdl/layout.h"

namespace pc::sdl {

struct WindowOptions {
  int scale = 0;
  bool square_pixels = false;
};

// The BIOS key word for an SDL key with the modifiers held; 0 when a PC has none.
std::uint16_t KeyWordOfSdl(SDL_Scancode scancode, std::uint16_t sdl_mods);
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
  void Screenshot() const;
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
