// The sound manager: short effects on the PC speaker or the FM card, one step per
// interrupt of the system timer, which it runs at 140 Hz while it keeps the BIOS
// clock going; and the 70 Hz tick the game paces itself on.
//
// The sounds come from AUDIOHED.ZDL (offsets, 32-bit little-endian) and
// AUDIOT.ZDL (the chunks): chunks 0-5 are the speaker versions of effects 0-5,
// chunks 6-11 the FM versions. A speaker chunk is a 32-bit step count, a 16-bit
// priority and one byte a step (0 silence, else the timer divisor / 60); an FM
// chunk puts a 16-byte instrument and an octave block between the priority and
// the steps (0 key off, else the F-number). Damaged files end the program
// through EngineFatal.
#pragma once

#include <array>
#include <cstdint>

#include "engine/farmem.h"
#include "platform/types.h"

namespace engine {

inline constexpr std::uint16_t kSoundOff = 0;
inline constexpr std::uint16_t kSoundSpeaker = 1;
inline constexpr std::uint16_t kSoundAdLib = 2;

inline constexpr int kSoundsPerDevice = 6;
inline constexpr int kSoundChunks = 12;
inline constexpr int kFirstAdLibChunk = 6;

// Chunk layout.
inline constexpr std::uint16_t kSoundLengthField = 0;
inline constexpr std::uint16_t kSoundPriorityField = 4;
inline constexpr std::uint16_t kSpeakerDataField = 6;
inline constexpr std::uint16_t kAdLibInstrumentField = 6;
inline constexpr std::uint16_t kAdLibBlockField = 22;
inline constexpr std::uint16_t kAdLibDataField = 23;

inline constexpr std::uint32_t kSoundTimerRate = 140;

struct SoundState {
  std::uint16_t SD_DeviceMode = kSoundOff;
  bool SD_AdLibPresent = false;

  // The files: the offset table in far memory, the open data file.
  std::uint16_t header_segment = 0;
  std::uint32_t header_length = 0;
  bool audio_open = false;
  std::uint16_t audio_handle = 0;
  std::uint32_t audio_length = 0;

  // Block segment of each loaded chunk, 0 when not loaded; the set loaded last.
  std::array<std::uint16_t, kSoundChunks> chunks{};
  std::uint16_t loaded_set = kSoundOff;
  int first_sound = 0;  // table entry of the device's sound 0

  int current_sound = 0;
  std::uint16_t current_priority = 0;

  FarPointer speaker_data{};
  std::uint32_t speaker_steps = 0;
  std::uint8_t speaker_last = 0xFF;

  FarPointer adlib_data{};
  std::uint32_t adlib_steps = 0;
  std::uint8_t adlib_key_on = 0;

  std::uint32_t timer_divisor = 0x10000;  // in force on channel 0
  std::uint16_t chain_accumulator = 0;
  pc::FarPtr previous_handler{};

  std::uint32_t ticks = 0;
  std::uint16_t tick_parity = 1;

  std::array<std::uint16_t, 255> speaker_divisors{};
  bool started = false;
};

SoundState& Sound();
// Forgets the files, the sounds and the timer; leaves the machine as it is.
void ResetSound();

void SD_OpenAudio();
void SD_CloseAudio();
void SD_Init();
void SD_Close();
// Takes the FM card as absent, for a player who asked for the speaker:
// SD_SelectDevice refuses it from then on.
void SD_DisableAdLib();
// Returns 1 if the mode was accepted, 0 if not.
int SD_SelectDevice(int mode);
void SD_LoadSounds();
void SD_PlaySound(int index);
void SD_Silence();
void SDL_ALPlaySound(FarPointer sound);

// The 70 Hz tick, read as one consistent 32-bit value.
std::uint32_t SD_TickCount();
void SD_SetTickCount(std::uint32_t ticks);

}  // namespace engine
