/*
 * Plays effects by letting the timer interrupt consume one data byte at a time from a chunk in far
 * memory. SD_OpenAudio must come before SD_LoadSounds, and SD_Init before a device is selected;
 * after a change of device the sounds have to be loaded again, because each device has its own set
 * of chunks. Starting a sound means giving the interrupt handler a data pointer and a step count,
 * and a null pointer means that nothing is playing. The handler and the main program share
 * g_sound, so the play fields are changed with interrupts off.
 */
#include "engine/sound.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/farmem.h"
#include "engine/fatal.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/vectors.h"

namespace engine {

namespace {

constexpr const char* kHeaderFile = "AUDIOHED.ZDL";
constexpr const char* kAudioFile = "AUDIOT.ZDL";

constexpr std::uint16_t kPitChannel0 = 0x40;
constexpr std::uint16_t kPitChannel2 = 0x42;
constexpr std::uint16_t kPitControl = 0x43;
constexpr std::uint8_t kChannel0Square = 0x36;  // channel 0, low then high byte, mode 3
constexpr std::uint8_t kChannel2Square = 0xB6;  // channel 2, low then high byte, mode 3
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kSpeakerGate = 0x01;
constexpr std::uint8_t kSpeakerData = 0x02;

// The rate formula's constant, a little below the timer's clock: 140 Hz gives 8514.
constexpr std::uint32_t kTimerRateClock = 1192030;
// A step byte of 10 gives divisor 600, a tone of about 1989 Hz.
constexpr std::uint16_t kSpeakerDivisorUnit = 60;
// LoadChunk refuses 255 as a speaker step, so this value differs from every real step and the
// first byte of a sound is sent to the timer.
constexpr std::uint8_t kNoByteSent = 0xFF;

constexpr std::uint16_t kFmIndexPort = 0x388;
constexpr std::uint16_t kFmDataPort = 0x389;
// Reads of the status port serve as delays: the chip needs a short pause after the register number
// and a longer one after the value.
constexpr int kFmIndexReads = 6;
constexpr int kFmDataReads = 35;
constexpr std::uint8_t kFmTest = 0x01;
constexpr std::uint8_t kFmTimer1 = 0x02;
constexpr std::uint8_t kFmTimerControl = 0x04;
constexpr std::uint8_t kFmKeyboardSplit = 0x08;
constexpr std::uint8_t kFmFNumberLow = 0xA0;
constexpr std::uint8_t kFmKeyOnBlock = 0xB0;
constexpr std::uint8_t kFmRhythm = 0xBD;
constexpr std::uint8_t kFmLastRegister = 0xF5;
constexpr std::uint8_t kFmKeyOn = 0x20;
constexpr std::uint8_t kFmWaveSelectEnable = 0x20;
constexpr std::uint8_t kFmStatusTimerBits = 0xE0;
// The overall flag and timer 1's flag are up while timer 2's stays down.
constexpr std::uint8_t kFmStatusTimer1Expired = 0xC0;
// Timer 1 counts 80 us steps; the card is given about twice that to raise its flag.
constexpr pc::Ticks kFmTimerWait = pc::kTimerClockHz * 150 / 1'000'000;

// Channel 0's operator registers, in the order of the instrument's bytes.
constexpr std::array<std::uint8_t, 10> kInstrumentRegisters{0x20, 0x23, 0x40, 0x43, 0x60,
                                                            0x63, 0x80, 0x83, 0xE0, 0xE3};
// Positions within the instrument: bytes 6 and 7 go to registers 0x80 and 0x83.
constexpr std::uint16_t kInstrumentSustainModulator = 6;
constexpr std::uint16_t kInstrumentSustainCarrier = 7;
constexpr std::array<std::uint8_t, 10> kSilentInstrument{};

// A chunk ends where the next one starts, so 12 chunks need 13 offsets, 52 bytes.
constexpr std::uint32_t kMinHeaderLength = (kSoundChunks + 1) * 4;

SoundState g_sound;

[[noreturn]] void CantOpen(const char* file) {
  EngineFatal(std::string("Can't open ") + file + "!");
}
[[noreturn]] void CantRead(const char* file) {
  EngineFatal(std::string("Can't read ") + file + "!");
}
[[noreturn]] void BadChunk(int chunk, const char* problem) {
  EngineFatal(std::string(kAudioFile) + " - Sound chunk " + std::to_string(chunk) + " " + problem +
              "!");
}

std::uint8_t FarByte(FarPointer at) { return FarBytes(at, 1)[0]; }

std::uint32_t FarDword(FarPointer at) {
  const std::span<const std::uint8_t> b = FarBytes(at, 4);
  // The top byte is made unsigned before its shift, since as an int it could run into the sign
  // bit.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint32_t ChunkLength(FarPointer chunk) { return FarDword(chunk + kSoundLengthField); }

std::uint16_t ChunkPriority(FarPointer chunk) {
  const std::span<const std::uint8_t> b = FarBytes(chunk + kSoundPriorityField, 2);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// --- Ports -------------------------------------------------------------------

void SpeakerGateClear(std::uint8_t bits) {
  // Reads the port first, because its other bits control unrelated hardware and must stay as they
  // are.
  pc::Out(kSpeakerPort, static_cast<std::uint8_t>(pc::In(kSpeakerPort) & ~bits));
}

void AlOut(std::uint8_t reg, std::uint8_t value) {
  {
    // The register number and its value belong together: if the timer handler wrote to the card in
    // between, this value would land in the register the handler had chosen.
    pc::InterruptsOff off;
    pc::Out(kFmIndexPort, reg);
    for (int i = 0; i < kFmIndexReads; ++i) {
      pc::In(kFmIndexPort);
    }
    pc::Out(kFmDataPort, value);
  }
  for (int i = 0; i < kFmDataReads; ++i) {
    pc::In(kFmIndexPort);
  }
}

void AlSetInstrument(FarPointer instrument) {
  // Byte i of the instrument goes to entry i of the table, so byte 2 sets register 0x40. The
  // instrument's last six bytes are not used.
  for (std::size_t i = 0; i < kInstrumentRegisters.size(); ++i) {
    AlOut(kInstrumentRegisters[i], FarByte(instrument + static_cast<std::uint32_t>(i)));
  }
}

void AlSilentInstrument() {
  for (std::size_t i = 0; i < kInstrumentRegisters.size(); ++i) {
    AlOut(kInstrumentRegisters[i], kSilentInstrument[i]);
  }
}

void SetTimerRate(std::uint32_t rate) {
  // A rate of 0 asks for the slowest setting, about 18.2 Hz. Other rates must be at least 19,
  // because 1192030 / 18 is 66223 and no longer fits the timer's 16 bits.
  const std::uint32_t divisor = rate == 0 ? 0 : kTimerRateClock / rate;
  // The timer expects both divisor bytes right after the control byte, and the handler must see a
  // divisor that matches the chip.
  pc::InterruptsOff off;
  pc::Out(kPitControl, kChannel0Square);
  pc::Out(kPitChannel0, static_cast<std::uint8_t>(divisor));
  pc::Out(kPitChannel0, static_cast<std::uint8_t>(divisor >> 8));
  // A divisor of 0 counts 65536 clocks.
  g_sound.timer_divisor = divisor == 0 ? 0x10000 : divisor;
  g_sound.chain_accumulator = 0;
}

// An FM card is there when its timer 1 raises the status flags it should, and only then.
bool DetectAdLib() {
  AlOut(kFmTimerControl, 0x60);  // mask both timers
  AlOut(kFmTimerControl, 0x80);  // reset the flags
  const std::uint8_t before = pc::In(kFmIndexPort);
  // From 0xFF the timer overflows after one step, well within the wait below.
  AlOut(kFmTimer1, 0xFF);
  AlOut(kFmTimerControl, 0x21);  // start timer 1
  pc::BusyWait(kFmTimerWait);
  const std::uint8_t after = pc::In(kFmIndexPort);
  AlOut(kFmTimerControl, 0x60);
  AlOut(kFmTimerControl, 0x80);
  // Both readings count: a port that reads 0xFF all the time fails the first test, and one that
  // reads 0 all the time fails the second.
  if ((before & kFmStatusTimerBits) != 0 ||
      (after & kFmStatusTimerBits) != kFmStatusTimer1Expired) {
    return false;
  }
  for (int reg = kFmTest; reg <= kFmLastRegister; ++reg) {
    AlOut(static_cast<std::uint8_t>(reg), 0);
  }
  // Has to follow the loop, which has just zeroed this register; with the bit clear the card
  // ignores the waveform registers 0xE0 and 0xE3.
  AlOut(kFmTest, kFmWaveSelectEnable);
  AlOut(kFmKeyboardSplit, 0);
  return true;
}

// --- The players, one step per interrupt --------------------------------------

void EndSound() {
  g_sound.current_sound = 0;
  // With priority 0 the next sound can start whatever its own priority, as SD_PlaySound turns away
  // only lower ones.
  g_sound.current_priority = 0;
}

void SpeakerStep() {
  if (g_sound.speaker_data.IsNull()) {
    return;
  }
  const std::uint8_t b = FarByte(g_sound.speaker_data);
  g_sound.speaker_data = g_sound.speaker_data + 1;
  // A repeated byte leaves the timer alone, so a held tone runs on without being restarted.
  if (b != g_sound.speaker_last) {
    pc::InterruptsOff off;
    g_sound.speaker_last = b;
    if (b != 0) {
      const std::uint16_t divisor = g_sound.speaker_divisors[b];
      pc::Out(kPitControl, kChannel2Square);
      pc::Out(kPitChannel2, static_cast<std::uint8_t>(divisor));
      pc::Out(kPitChannel2, static_cast<std::uint8_t>(divisor >> 8));
      pc::Out(kSpeakerPort,
              static_cast<std::uint8_t>(pc::In(kSpeakerPort) | kSpeakerGate | kSpeakerData));
    } else {
      SpeakerGateClear(kSpeakerGate | kSpeakerData);
    }
  }
  // Silent steps count as well: 14 steps last a tenth of a second. The count must start above 0,
  // since it would otherwise wrap to 4294967295; SD_PlaySound refuses such sounds.
  if (--g_sound.speaker_steps == 0) {
    g_sound.speaker_data = {};
    SpeakerGateClear(kSpeakerData);
    EndSound();
  }
}

void AdLibStep() {
  if (g_sound.adlib_data.IsNull()) {
    return;
  }
  const std::uint8_t b = FarByte(g_sound.adlib_data);
  g_sound.adlib_data = g_sound.adlib_data + 1;
  if (b != 0) {
    // The byte is the low eight bits of the F-number. The two high bits share the next register
    // with the octave and are 0 in adlib_key_on, so notes stay within F-numbers 1 to 255.
    AlOut(kFmFNumberLow, b);
    AlOut(kFmKeyOnBlock, g_sound.adlib_key_on);
  } else {
    AlOut(kFmKeyOnBlock, 0);
  }
  if (--g_sound.adlib_steps == 0) {
    g_sound.adlib_data = {};
    AlOut(kFmKeyOnBlock, 0);
    EndSound();
  }
}

void SoundTimerHandler(pc::Regs& regs) {
  // The parity starts at 1, so the first interrupt counts and then every second one, which turns
  // 140 Hz into 70 Hz.
  if (++g_sound.tick_parity % 2 == 0) {
    ++g_sound.ticks;
  }
  switch (g_sound.SD_DeviceMode) {
    case kSoundSpeaker:
      SpeakerStep();
      break;
    case kSoundAdLib:
      AdLibStep();
      break;
    default:
      break;
  }
  // The BIOS handler keeps its 18.2 Hz clock when called once per 65536 timer clocks.
  const std::uint32_t sum = g_sound.chain_accumulator + g_sound.timer_divisor;
  // Keeps the remainder so that no clocks are lost. With divisor 8514, seven interrupts add up to
  // 59598; the eighth makes 68112, calls the old handler and carries 2576 over.
  g_sound.chain_accumulator = static_cast<std::uint16_t>(sum);
  // The old handler acknowledges the interrupt itself, so the acknowledgement is sent here just
  // when that handler is not called.
  if (sum > 0xFFFF) {
    pc::CallHandler(g_sound.previous_handler, regs);
  } else {
    pc::Out(pc::kPicCommandPort, pc::kEndOfInterrupt);
  }
}

// --- Devices -------------------------------------------------------------------

void DeviceOff() {
  pc::InterruptsOff off;
  if (g_sound.SD_DeviceMode == kSoundSpeaker) {
    g_sound.speaker_data = {};
    SpeakerGateClear(kSpeakerGate | kSpeakerData);
  } else if (g_sound.SD_DeviceMode == kSoundAdLib) {
    AlOut(kFmRhythm, 0);
    AlOut(kFmKeyOnBlock, 0);
    AlSilentInstrument();
    g_sound.adlib_data = {};
  }
  // Cleared last, because the branches above need the old mode to know which hardware to quiet.
  g_sound.SD_DeviceMode = kSoundOff;
}

void DeviceOn(std::uint16_t mode) {
  pc::InterruptsOff off;
  g_sound.SD_DeviceMode = mode;
  // Maps an effect to its chunk: effect 2 is chunk 2 on the speaker and chunk 8 on the FM card.
  g_sound.first_sound = mode == kSoundAdLib ? kFirstAdLibChunk : 0;
  if (mode == kSoundAdLib) {
    AlOut(kFmRhythm, 0);
    AlSilentInstrument();
  }
  EndSound();
}

// --- Files -----------------------------------------------------------------------

// Our far heap has no block beyond one segment; a longer file is left for
// CA_FarRead to refuse, as it refuses every read of 64K or more.
std::uint32_t BlockFor(std::uint32_t length) { return std::min(length, kFarSegmentBytes); }

// Index 12, the end of the last chunk, is valid too; SD_OpenAudio has made sure that the table
// reaches that far.
std::uint32_t HeaderOffset(int index) {
  return FarDword(FarPointer{g_sound.header_segment, 0} + static_cast<std::uint32_t>(index) * 4);
}

void LoadChunk(int chunk) {
  const std::uint32_t start = HeaderOffset(chunk);
  const std::uint32_t end = HeaderOffset(chunk + 1);
  // Start and end are unsigned, so a reversed pair would make the length below wrap to a huge
  // number. Equal offsets pass here and are refused further down as too short.
  if (end < start || end > g_sound.audio_length) {
    EngineFatal(std::string(kHeaderFile) + " - Bad offset for sound chunk " +
                std::to_string(chunk) + "!");
  }
  const std::uint32_t length = end - start;
  if (!pc::dos::Seek(g_sound.audio_handle, static_cast<std::int32_t>(start), pc::dos::Origin::Start)
           .ok()) {
    CantRead(kAudioFile);
  }
  const std::uint16_t segment = fsegalloc(BlockFor(length));
  g_sound.chunks[chunk] = segment;
  if (!CA_FarRead(g_sound.audio_handle, FarPointer{segment, 0}, length)) {
    CantRead(kAudioFile);
  }
  // The players step through the data unchecked, so the length must fit the
  // chunk, and a speaker step must have an entry in the divisor table.
  const FarPointer sound{segment, 0};
  const bool speaker = chunk < kFirstAdLibChunk;
  const std::uint16_t data = speaker ? kSpeakerDataField : kAdLibDataField;
  // The first test comes first for two reasons: it ensures that the length field is there to read,
  // and it keeps the subtraction from wrapping. A speaker chunk of 10 bytes can hold at most 4
  // steps.
  if (length < data || ChunkLength(sound) > length - data) {
    BadChunk(chunk, "is damaged");
  }
  if (speaker) {
    const std::span<const std::uint8_t> steps = FarBytes(sound + data, ChunkLength(sound));
    // The table has 255 entries, so 255 is the one byte refused. FM steps need no such test, as
    // they go to the card directly.
    if (std::any_of(steps.begin(), steps.end(),
                    [](std::uint8_t b) { return b >= g_sound.speaker_divisors.size(); })) {
      BadChunk(chunk, "is damaged");
    }
  }
}

}  // namespace

SoundState& Sound() { return g_sound; }

void ResetSound() { g_sound = {}; }

void SD_OpenAudio() {
  const pc::dos::Result header = pc::dos::Open(kHeaderFile, pc::dos::Access::Read);
  if (!header.ok()) {
    CantOpen(kHeaderFile);
  }
  const auto handle = static_cast<std::uint16_t>(header.value);
  // Seeking to the end returns the file's size; the second seek goes back for the read.
  const pc::dos::Result size = pc::dos::Seek(handle, 0, pc::dos::Origin::End);
  if (!size.ok() || !pc::dos::Seek(handle, 0, pc::dos::Origin::Start).ok()) {
    CantRead(kHeaderFile);
  }
  g_sound.header_length = size.value;
  g_sound.header_segment = fsegalloc(BlockFor(g_sound.header_length));
  if (!CA_FarRead(handle, FarPointer{g_sound.header_segment, 0}, g_sound.header_length)) {
    CantRead(kHeaderFile);
  }
  pc::dos::Close(handle);
  if (g_sound.header_length < kMinHeaderLength) {
    EngineFatal(std::string(kHeaderFile) + " is too short!");
  }

  const pc::dos::Result audio = pc::dos::Open(kAudioFile, pc::dos::Access::Read);
  if (!audio.ok()) {
    CantOpen(kAudioFile);
  }
  g_sound.audio_handle = static_cast<std::uint16_t>(audio.value);
  // This file stays open for LoadChunk, which seeks from the start each time, so the position left
  // behind here does not matter.
  g_sound.audio_open = true;
  const pc::dos::Result audio_size = pc::dos::Seek(g_sound.audio_handle, 0, pc::dos::Origin::End);
  if (!audio_size.ok()) {
    CantRead(kAudioFile);
  }
  g_sound.audio_length = audio_size.value;
}

void SD_CloseAudio() {
  if (g_sound.audio_open) {
    pc::dos::Close(g_sound.audio_handle);
    g_sound.audio_open = false;
  }
}

void SD_Init() {
  // A second start would save our own handler as the previous one, and it would then call itself.
  if (g_sound.started) {
    return;
  }
  // The old vector must be saved before ours goes in, since the first interrupt may already pass
  // control on to it.
  g_sound.previous_handler = pc::GetVector(pc::kTimerVector);
  pc::SetVector(pc::kTimerVector, pc::InstallHandler(SoundTimerHandler));
  SD_SetTickCount(0);
  // Also brings the timer to 140 Hz. With the device off, the handler leaves the card alone while
  // DetectAdLib probes it.
  SD_SelectDevice(kSoundOff);
  g_sound.SD_AdLibPresent = DetectAdLib();
  for (std::size_t i = 0; i < g_sound.speaker_divisors.size(); ++i) {
    // The largest entry is 254 * 60 = 15240, so all of them fit 16 bits.
    g_sound.speaker_divisors[i] = static_cast<std::uint16_t>(i * kSpeakerDivisorUnit);
  }
  g_sound.started = true;
}

void SD_Close() {
  if (!g_sound.started) {
    return;
  }
  DeviceOff();
  {
    // Keeps an interrupt from arriving between the return to the slow rate and the return of the
    // old vector. The loaded chunks and the data file are left as they are.
    pc::InterruptsOff off;
    SetTimerRate(0);
    pc::SetVector(pc::kTimerVector, g_sound.previous_handler);
  }
  g_sound.started = false;
}

// Must follow SD_Init, which sets the flag from its own probe. A card already selected stays
// selected.
void SD_DisableAdLib() { g_sound.SD_AdLibPresent = false; }

int SD_SelectDevice(int mode) {
  // Happens even when the mode is then refused or already set; a refused mode leaves the old
  // device selected.
  SD_Silence();
  const bool accepted = mode == kSoundOff || mode == kSoundSpeaker ||
                        (mode == kSoundAdLib && g_sound.SD_AdLibPresent);
  if (accepted && mode != g_sound.SD_DeviceMode) {
    DeviceOff();
    DeviceOn(static_cast<std::uint16_t>(mode));
  }
  SetTimerRate(kSoundTimerRate);
  return accepted ? 1 : 0;
}

void SD_LoadSounds() {
  if (g_sound.loaded_set != kSoundOff) {
    // Goes by the set that was loaded, not by the current mode, because the device may have
    // changed since.
    const int first = g_sound.loaded_set == kSoundAdLib ? kFirstAdLibChunk : 0;
    for (int i = first; i < first + kSoundsPerDevice; ++i) {
      if (g_sound.chunks[i] != 0) {
        farsegfree(g_sound.chunks[i]);
        g_sound.chunks[i] = 0;
      }
    }
  }
  g_sound.loaded_set = kSoundOff;
  if (g_sound.SD_DeviceMode == kSoundOff) {
    return;
  }
  const int first = g_sound.SD_DeviceMode == kSoundAdLib ? kFirstAdLibChunk : 0;
  for (int i = first; i < first + kSoundsPerDevice; ++i) {
    LoadChunk(i);
  }
  // Set once all six chunks are in, so it never names a set that is partly loaded.
  g_sound.loaded_set = g_sound.SD_DeviceMode;
}

void SD_PlaySound(int index) {
  if (g_sound.SD_DeviceMode == kSoundOff || index == -1) {
    return;
  }
  // An index out of range takes the same path as a chunk that is not loaded, and both end the
  // program.
  const std::uint16_t segment =
      index >= 0 && index < kSoundsPerDevice ? g_sound.chunks[g_sound.first_sound + index] : 0;
  if (segment == 0) {
    EngineFatal("SD_PlaySound() - Uncached sound");
  }
  const FarPointer sound{segment, 0};
  const std::uint32_t length = ChunkLength(sound);
  if (length == 0) {
    EngineFatal("SD_PlaySound() - Zero length sound");
  }
  const std::uint16_t priority = ChunkPriority(sound);
  // A sound of equal priority replaces the one playing; a lower one is dropped without a message.
  if (priority < g_sound.current_priority) {
    return;
  }
  if (g_sound.SD_DeviceMode == kSoundSpeaker) {
    pc::InterruptsOff off;
    g_sound.speaker_last = kNoByteSent;
    g_sound.speaker_steps = length;
    g_sound.speaker_data = sound + kSpeakerDataField;
  } else {
    // With interrupts on: a bad instrument ends the program from in there,
    // and the exit must not run with them off.
    SDL_ALPlaySound(sound);
  }
  pc::InterruptsOff off;
  g_sound.current_sound = index;
  g_sound.current_priority = priority;
}

void SD_Silence() {
  // Stops the notes but keeps the device and the card's instrument, unlike DeviceOff.
  pc::InterruptsOff off;
  if (g_sound.SD_DeviceMode == kSoundSpeaker) {
    g_sound.speaker_data = {};
    SpeakerGateClear(kSpeakerData);
  } else if (g_sound.SD_DeviceMode == kSoundAdLib) {
    g_sound.adlib_data = {};
    AlOut(kFmKeyOnBlock, 0);
  }
  EndSound();
}

void SDL_ALPlaySound(FarPointer sound) {
  {
    pc::InterruptsOff off;
    // Stops the old sound first, so the handler cannot play its notes through a half-written
    // instrument.
    g_sound.adlib_data = {};
    AlOut(kFmKeyOnBlock, 0);
  }
  const FarPointer instrument = sound + kAdLibInstrumentField;
  if (FarByte(instrument + kInstrumentSustainModulator) == 0 &&
      FarByte(instrument + kInstrumentSustainCarrier) == 0) {
    EngineFatal("SDL_ALPlaySound() - Bad instrument");
  }
  // The handler must not meet the new data pointer together with the old step count or octave.
  pc::InterruptsOff off;
  const std::uint8_t block = FarByte(sound + kAdLibBlockField);
  g_sound.adlib_steps = ChunkLength(sound);
  g_sound.adlib_data = sound + kAdLibDataField;
  // Octave 4 gives 0x20 | 4 << 2 = 0x30. The note itself starts with the handler's next step.
  g_sound.adlib_key_on = static_cast<std::uint8_t>(kFmKeyOn | (block & 7) << 2);
  AlSetInstrument(instrument);
}

std::uint32_t SD_TickCount() {
  pc::InterruptsOff off;
  return g_sound.ticks;
}

void SD_SetTickCount(std::uint32_t ticks) {
  pc::InterruptsOff off;
  g_sound.ticks = ticks;
}

}  // namespace engine
