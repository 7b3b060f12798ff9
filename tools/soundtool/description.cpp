/*
 * Parses the text description of a set of sound effects, each with a speaker and an FM version,
 * into step bytes ready for the player. ParseDescription cuts the text into lines, strips comments
 * and hands the words to Parser, which remembers the current effect and the open version between
 * lines. Notes become timer divisors or F-numbers in StepByte. A version is checked and closed
 * when the next effect or version begins, or at the end of the text, so FinishVersion must run
 * before that state changes. Errors are thrown as DescriptionError with the line number.
 */
#include "description.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace soundtool {
namespace {

constexpr double kTimerClockHz = 1193182.0;
// One unit of a speaker step byte stands for 60 ticks of the timer divisor: byte 45 means divisor
// 2700, about 442 Hz.
constexpr double kSpeakerDivisorUnit = 60.0;
constexpr double kFmClockHz = 49716.0;  // the OPL2 sample rate that F-numbers are counted in
constexpr int kMaxSpeakerByte = 254;
constexpr int kMaxFmByte = 255;
constexpr int kMaxBlock = 7;
constexpr int kInstrumentBytesUsed = 10;
constexpr std::size_t kSustainModulator = 6;
constexpr std::size_t kSustainCarrier = 7;
// A chunk must fit one 64 KiB read; the FM header is the longer one.
constexpr std::size_t kMaxSteps = 65535 - 23;

enum class Device { Speaker, Fm };

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

// A comment is a word that begins with '#'; inside a word '#' is a sharp (F#5).
std::size_t CommentStart(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return i;
    }
  }
  return line.size();
}

// The whole word must be a number. A partial parse such as "12x" fails on ptr != end, while an
// empty word or one too large for a long fails through ec. Base 16 takes bare digits: "0x1F" stops
// at the x and is refused.
long Number(int line, const std::string& text, long low, long high, int base = 10) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (ec != std::errc() || ptr != end || value < low || value > high) {
    throw DescriptionError(line, "expected a number from " + std::to_string(low) + " to " +
                                     std::to_string(high) + ", found \"" + text + "\"");
  }
  return value;
}

// A note name such as C4, F#5 or Bb3 (A4 = 440 Hz) as a frequency.
double NoteFrequency(int line, const std::string& name) {
  static constexpr std::string_view kLetters = "CDEFGAB";
  static constexpr std::array<int, 7> kSemitones{0, 2, 4, 5, 7, 9, 11};
  const std::size_t letter = name.empty() ? std::string_view::npos : kLetters.find(name[0]);
  if (letter == std::string_view::npos) {
    throw DescriptionError(line, "unknown step \"" + name + "\"");
  }
  int semitone = kSemitones[letter];
  std::size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
    // May step outside the octave, which the sum below absorbs: Cb4 becomes 60 - 1 = 59, the same
    // pitch as B3.
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  const long octave = Number(line, name.substr(at), 0, 8);
  // Note number with C4 = 60, so A4 is 12 * 5 + 9 = 69 and gives exactly 440 Hz.
  const double midi = 12.0 * static_cast<double>(octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A step is "-" for silence, "=N" for a raw byte, or a note name. The block matters for FM notes
// and is ignored for the speaker.
std::uint8_t StepByte(int line, const std::string& name, Device device, int block) {
  const int high = device == Device::Speaker ? kMaxSpeakerByte : kMaxFmByte;
  if (name == "-") {
    return 0;
  }
  if (name.starts_with('=')) {
    return static_cast<std::uint8_t>(Number(line, name.substr(1), 0, high));
  }
  const double hz = NoteFrequency(line, name);
  // A4 on the speaker is 1193182 / (60 * 440) = 45.2, so 45. On FM in block 6 it is 440 * 2^14 /
  // 49716 = 145; in block 5 it would be 290, which does not fit the byte and is refused. Low notes
  // therefore need a high block.
  const double exact = device == Device::Speaker ? kTimerClockHz / (kSpeakerDivisorUnit * hz)
                                                 : hz * std::ldexp(1.0, 20 - block) / kFmClockHz;
  const long value = std::lround(exact);
  // Tested on the long, before the cast could drop high bits. A note may not round to 0, since
  // that byte means silence.
  if (value < 1 || value > high) {
    throw DescriptionError(line, "note " + name + " is out of range" +
                                     (device == Device::Fm ? " for block " + std::to_string(block)
                                                           : " for the speaker"));
  }
  return static_cast<std::uint8_t>(value);
}

// Appends, so a version may spread its steps over several lines. "C4:3" gives the byte for C4
// three times; a token without a colon counts once. Word 0 is the keyword and is skipped.
void AppendSteps(int line, const std::vector<std::string>& words, Device device, int block,
                 std::vector<std::uint8_t>& steps) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& token = words[i];
    const std::size_t colon = token.find(':');
    const std::string name = token.substr(0, colon);
    const long count =
        colon == std::string::npos ? 1 : Number(line, token.substr(colon + 1), 1, 10000);
    steps.insert(steps.end(), static_cast<std::size_t>(count), StepByte(line, name, device, block));
  }
  if (steps.size() > kMaxSteps) {
    throw DescriptionError(line, "too many steps for one sound");
  }
}

// The player stops at the last step without sounding it, so every sound ends in silence.
void CloseSteps(std::vector<std::uint8_t>& steps) {
  // A final 0 that the description already has is kept as the closing one, so no second is added.
  if (steps.empty() || steps.back() != 0) {
    steps.push_back(0);
  }
}

// State carried from line to line. An empty device means no version is open; the two has_ flags
// belong to the open version.
struct Parser {
  Description result;
  int effect = -1;
  std::optional<Device> device;
  bool has_instrument = false;
  bool has_steps = false;

  // Valid while a version of that kind is open: effect is then a real index and the optional is
  // filled. Callers test device first.
  SpeakerVersion& Speaker() { return *result[static_cast<std::size_t>(effect)].speaker; }
  FmVersion& Fm() { return *result[static_cast<std::size_t>(effect)].fm; }

  // Does nothing when no version is open, so it can be called before any keyword that starts
  // something new. The line passed in is where the version ended, which is the line an error
  // names.
  void FinishVersion(int line) {
    if (!device) {
      return;
    }
    if (!has_steps) {
      throw DescriptionError(line, "a version without steps");
    }
    if (*device == Device::Fm) {
      if (!has_instrument) {
        throw DescriptionError(line, "an FM version without an instrument");
      }
      CloseSteps(Fm().steps);
    } else {
      CloseSteps(Speaker().steps);
    }
    device.reset();
  }

  // Needs at least one word; ParseDescription skips blank and comment lines.
  void Line(int line, const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (keyword == "effect") {
      // Must come before effect changes, because Speaker() and Fm() find the open version through
      // it.
      FinishVersion(line);
      if (words.size() < 2) {
        throw DescriptionError(line, "effect needs its number");
      }
      effect = static_cast<int>(Number(line, words[1], 0, kEffectCount - 1));
      Effect& e = result[static_cast<std::size_t>(effect)];
      if (e.speaker || e.fm || !e.name.empty()) {
        throw DescriptionError(line, "effect " + words[1] + " is described twice");
      }
      // The default name is not empty, so the test above catches a repeated effect number even if
      // the first description had no versions yet.
      e.name = words.size() > 2 ? words[2] : "effect";
    } else if (keyword == "speaker" || keyword == "fm") {
      FinishVersion(line);
      if (effect < 0) {
        throw DescriptionError(line, keyword + " outside an effect");
      }
      Effect& e = result[static_cast<std::size_t>(effect)];
      const bool fm = keyword == "fm";
      if (fm ? e.fm.has_value() : e.speaker.has_value()) {
        throw DescriptionError(line, "a second " + keyword + " version");
      }
      const std::size_t expected = fm ? 5 : 3;
      if (words.size() != expected || words[1] != "priority" || (fm && words[3] != "block")) {
        throw DescriptionError(
            line, fm ? "expected: fm priority P block B" : "expected: speaker priority P");
      }
      const auto priority = static_cast<std::uint16_t>(Number(line, words[2], 0, 65535));
      if (fm) {
        e.fm.emplace();
        e.fm->priority = priority;
        e.fm->block = static_cast<std::uint8_t>(Number(line, words[4], 0, kMaxBlock));
        device = Device::Fm;
      } else {
        e.speaker.emplace();
        e.speaker->priority = priority;
        device = Device::Speaker;
      }
      has_instrument = false;
      has_steps = false;
    } else if (keyword == "instrument") {
      // Also true when no version is open, since an empty optional differs from any value.
      if (device != Device::Fm) {
        throw DescriptionError(line, "instrument outside an FM version");
      }
      // The counts include the keyword, so 11 or 17 words pass. With 10 bytes the remaining ones
      // are left untouched.
      if (words.size() != 1 + kInstrumentBytesUsed && words.size() != 1 + kInstrumentSize) {
        throw DescriptionError(line, "an instrument has 10 (or 16) bytes");
      }
      for (std::size_t i = 1; i < words.size(); ++i) {
        Fm().instrument[i - 1] = static_cast<std::uint8_t>(Number(line, words[i], 0, 255, 16));
      }
      if (Fm().instrument[kSustainModulator] == 0 && Fm().instrument[kSustainCarrier] == 0) {
        throw DescriptionError(line, "sustain/release bytes 6 and 7 may not both be 0");
      }
      has_instrument = true;
    } else if (keyword == "steps") {
      if (!device) {
        throw DescriptionError(line, "steps outside a version");
      }
      if (*device == Device::Fm) {
        // The fm line has already set the block, so notes can be converted at once.
        AppendSteps(line, words, *device, Fm().block, Fm().steps);
      } else {
        AppendSteps(line, words, *device, 0, Speaker().steps);
      }
      has_steps = true;
    } else {
      throw DescriptionError(line, "unknown keyword \"" + keyword + "\"");
    }
  }
};

}  // namespace

Description ParseDescription(std::string_view text) {
  Parser parser;
  int line = 0;
  std::size_t start = 0;
  // The <= lets a last line without a newline, and an empty text, go through the loop once. After
  // the last line start is size + 1, which ends it.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    ++line;
    std::string_view content = text.substr(start, end - start);
    content = content.substr(0, CommentStart(content));
    if (const auto words = Words(content); !words.empty()) {
      parser.Line(line, words);
    }
    start = end + 1;
  }
  // No keyword follows the last version, so it is closed here.
  parser.FinishVersion(line);
  for (std::size_t i = 0; i < parser.result.size(); ++i) {
    const Effect& e = parser.result[i];
    if (!e.speaker || !e.fm) {
      throw DescriptionError(0,
                             "effect " + std::to_string(i) + " needs a speaker and an FM version");
    }
  }
  return parser.result;
}

}  // namespace soundtool
