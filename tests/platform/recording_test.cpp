/*
 * Checks that a run's input can be recorded as text and played back through the script parser with
 * the same result. RunRecorded is the hub of the replay tests: it parses a script, lets a headless
 * front end feed Watch, and returns the exit status, the keys seen, stderr and the new recording,
 * whose text can go straight into another RunRecorded. The remaining tests cover the recording's
 * header, its storage in memory or in a file, the naming and keeping of recordings, and halts in
 * real time. Front end, quit handler and listener are global to the machine, so the tests that
 * install a front end or listener take it out again.
 */
#include "platform/host/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "key_wait.h"
#include "platform/headless/headless_front_end.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What a poll loop sees: each key with the moment, the shift flags and the
// mouse, until Esc. It shows each key on the screen.
struct Seen {
  std::uint16_t word;
  pc::Ticks at;
  std::uint8_t shift;
  std::int16_t x, y;
  std::uint16_t buttons;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Returns only on Esc. A run that is stopped earlier leaves through pc::ProgramExit, which
// RunRecorded catches.
int Watch(std::vector<Seen>& seen) {
  for (;;) {
    const std::uint16_t word = keytest::WaitForKey();
    const pc::MouseDriver& mouse = pc::Machine().mouse;
    // The moment and the mouse are read right after the key arrives, so a replay that delivers the
    // same key at another tick already differs in `seen`.
    seen.push_back({word, pc::Now(), pc::Peek(pc::kBiosDataSeg, pc::kBdaShiftFlags), mouse.x,
                    mouse.y, mouse.buttons});
    // The entry has been pushed before this, so the first key lands at offset 2, the second at 4.
    // Because the screen depends on the keys, a replay with a changed key shows a different
    // picture.
    pc::PokeW(0xB800, static_cast<std::uint16_t>(seen.size() * 2), word);
    if (word == pc::kKeyEsc) return 0;
  }
}

struct Outcome {
  // Stays -1 when the script does not parse, so a test that expects 0 fails instead of passing on
  // an empty run.
  int status = -1;
  std::vector<Seen> seen;
  std::string recording;
  std::string errors;
};

// A headless run of `Watch` on a script, itself recorded.
Outcome RunRecorded(std::string_view script_text) {
  Outcome run;
  // Both the original and the replay must start from the same machine state and moment zero, or
  // their ticks could not be compared.
  pc::Reset();
  std::string error;
  // "t.rec" is only the name that messages carry; no such file is read. The out-of-step test looks
  // for it in stderr.
  auto script = pc::headless::ParseScript(script_text, "t.rec", error);
  EXPECT_TRUE(script) << error;
  if (!script) return run;
  // Asked to quit, the program puts Esc into its own keyboard buffer.
  pc::SetQuitHandler([](pc::QuitReason, int) { pc::PushKey(pc::kKeyEsc); });
  pc::RecordingHeader header;
  header.program = "watch";
  pc::Recorder recorder(header);
  // The lambda holds a reference to the local recorder, so the listener must be cleared before
  // this function returns.
  pc::SetInputListener([&recorder](const pc::HostInput& input) {
    recorder.Note(input);
    return true;
  });
  pc::headless::HeadlessFrontEnd front_end(std::move(*script));
  pc::SetFrontEnd(&front_end);
  testing::internal::CaptureStderr();
  try {
    run.status = Watch(run.seen);
  } catch (const pc::ProgramExit& exit) {
    // A replay that falls out of step ends here, with kExitExpectFailed as its code, and the steps
    // below still run.
    run.status = exit.code;
  }
  run.errors = testing::internal::GetCapturedStderr();
  // The recording is closed at the moment the program ended, and before Text() is taken, so that
  // the end belongs to what gets compared.
  recorder.Finish(pc::Now());
  pc::SetFrontEnd(nullptr);
  pc::SetInputListener(nullptr);
  run.recording = recorder.Text();
  return run;
}

// Eight keys reach Watch: a, Ctrl-b, c, x, y, z, Shift-Tab and Esc. The mouse move, the button
// held around c and the uneven waits make position, buttons and moments differ between entries.
// The tests below rely on these keys and waits.
constexpr std::string_view kSession =
    "wait 130\nkey a Ctrl-b\nmouse 100 50\nwait 7\ndown left\nkey c\nup left\nwait 1000\n"
    "type xyz\nkey Shift-Tab\nwait 3\nkey Esc\n";

TEST(Recording, AReplayHandsOverTheSameInputAtTheSameMomentsAndEndsTheSame) {
  const Outcome original = RunRecorded(kSession);
  ASSERT_EQ(original.status, 0);
  ASSERT_EQ(original.seen.size(), 8u);
  // The recording is itself a script, so the same function replays it without any conversion.
  const Outcome replayed = RunRecorded(original.recording);
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.seen, original.seen);
  // A replay's recording is the recording again.
  EXPECT_EQ(replayed.recording, original.recording);
}

TEST(Recording, WhatTheProgramDoesWhenAskedToQuitIsNotTheHostsInput) {
  const Outcome original = RunRecorded("wait 20\nquit close\n");
  ASSERT_EQ(original.status, 0);
  EXPECT_NE(original.recording.find("quit close\n"), std::string::npos);
  // 0x011B is the Esc that the quit handler pushes. Were it recorded too, a replay would get it
  // twice, once from the file and once from the handler that "quit close" calls again.
  EXPECT_EQ(original.recording.find("key 0x011B"), std::string::npos) << original.recording;
  const Outcome replayed = RunRecorded(original.recording);
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.seen, original.seen);
}

TEST(Recording, AReplayOutOfStepStopsAndSaysWhere) {
  const std::string recording = RunRecorded(kSession).recording;
  // Works on a fresh copy each time and changes the first match only, so each case has exactly one
  // fault.
  const auto edited = [&recording](std::string_view from, std::string_view to) {
    std::string text = recording;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Another check value; another key, which the program shows; a moment the
  // program has passed.
  const std::size_t check = recording.find("check ") + 6;
  const std::string first_check = recording.substr(check, recording.find('\n', check) - check);
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {edited("check " + first_check, "check 1"), "out of step at moment"},
      {edited("key 0x1E61", "key 0x1E62"), "out of step at moment"},
      {edited("at 163465", "at 1"), "past the one given here"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunRecorded(c.text);
    EXPECT_EQ(run.status, pc::kExitExpectFailed) << c.message;
    EXPECT_NE(run.errors.find("t.rec:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

TEST(Recording, TheHeaderKeepsArgumentsOptionsAndFilesAsTheyWere) {
  // The values are chosen to break a naive line format: a blank, a line break, bytes above 7Fh and
  // a file with a NUL in it. That file's length is given as 3 because the literal would otherwise
  // end at its first byte.
  const pc::RecordingHeader header{
      .program = "game",
      .clock = 43210,
      .arguments = {"/S", "two words", "line\nbreak", "\x82t\xE9"},
      .values = {{"--report", "out file.rpt"}},
      .printer = "|lp -d office",
      .files = {{"GAME.CFG", std::string("\0\1\xFF", 3)}},
      .state_files = {{"GAME-SAVE.LDG", "figures"}},
  };
  std::string error;
  // Commands follow the header here as in a real recording, so the parser has to stop at the right
  // place.
  const auto read = pc::ParseHeader(pc::HeaderText(header) + "at 5\nkey a\n", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->program, "game");
  EXPECT_EQ(read->clock, 43210u);
  EXPECT_EQ(read->arguments, header.arguments);
  EXPECT_EQ(read->values.at("--report"), "out file.rpt");
  EXPECT_EQ(read->files, header.files);
  EXPECT_EQ(read->state_files, header.state_files);
  // A replay prints only to a file of the current directory, never to a
  // command or a path of the recording's.
  EXPECT_EQ(pc::ReplayPrinter(*read, "LPT1.PRN"), "LPT1.PRN");
  // Only the plain name p.prn survives. An absolute path, a path through the parent directory and
  // an empty name each give way to the fallback "D".
  for (const auto& [recorded, used] : {std::pair{"p.prn", "p.prn"}, std::pair{"/etc/x", "D"},
                                       std::pair{"../x", "D"}, std::pair{"", "D"}}) {
    pc::RecordingHeader printed;
    printed.printer = recorded;
    EXPECT_EQ(pc::ReplayPrinter(printed, "D"), used) << recorded;
  }
  // Refused are a text without a header, a clock of 86400, a malformed argument, and file names
  // that climb out of the directory or start with a dot.
  for (const std::string_view faulty :
       {"wait 5\n", "#@ program game\n#@ clock 86400\n", "#@ program game\n#@ argument 4\n",
        "#@ program game\n#@ file ../X 41\n", "#@ program game\n#@ file .hidden 41\n",
        "#@ program game\n#@ state ../X 41\n"}) {
    EXPECT_FALSE(pc::ParseHeader(faulty, error)) << faulty;
  }
}

TEST(Recording, AFileOrAnUnnamedFileHoldsWhatMemoryWould) {
  pc::Reset();
  const testsupport::TempDir dir("recording_test");
  pc::RecordingHeader header;
  header.program = "game";
  pc::Recorder in_memory(header), in_file(header), in_scratch(header);
  // The destination is chosen before the first Note, so that the whole recording goes through it.
  ASSERT_TRUE(in_file.WriteTo((dir.Path() / "run.rec").string()));
  ASSERT_TRUE(in_scratch.WriteToScratch());
  for (pc::Recorder* recorder : {&in_memory, &in_file, &in_scratch}) {
    recorder->Note({.kind = pc::HostInput::Kind::Key, .a = 0x1E61, .b = 0, .at = 5, .halt = 1});
    recorder->Note({.kind = pc::HostInput::Kind::Mouse, .a = 10, .b = 20, .at = 9, .halt = 2});
    recorder->Finish(100);
  }
  EXPECT_NE(in_memory.Text().find("key 0x1E61"), std::string::npos) << in_memory.Text();
  EXPECT_EQ(in_file.Text(), in_memory.Text());
  EXPECT_EQ(in_scratch.Text(), in_memory.Text());
  // Compares the bytes on disk, not just what Text() returns, once Finish has run.
  EXPECT_EQ(dir.Get("run.rec"), in_memory.Text());
}

TEST(KeptRecordings, NamesAreSafeForFiles) {
  std::tm day{};
  // std::tm counts years from 1900 and months from 0, so month 11 appears as 12 in the names.
  day.tm_year = 2026 - 1900;
  day.tm_mon = 11;
  day.tm_mday = 21;
  day.tm_hour = 9;
  day.tm_min = 5;
  day.tm_sec = 7;
  const std::time_t when = std::mktime(&day);
  // Leading dots, slashes and dashes vanish, separators and blanks inside become underscores, and
  // a name with nothing usable left becomes "player". Forty letters are cut to kMostNameChars.
  const struct {
    std::string player;
    std::string name;
  } cases[] = {
      {"Ada", "Ada-125-2026-12-21-090507"},
      {"../../.bashrc", "bashrc-125-2026-12-21-090507"},
      {"A/B C", "A_B_C-125-2026-12-21-090507"},
      {"", "player-125-2026-12-21-090507"},
      {"\x82\x83", "player-125-2026-12-21-090507"},
      {"--x", "x-125-2026-12-21-090507"},
      {std::string(40, 'z'), std::string(pc::kMostNameChars, 'z') + "-125-2026-12-21-090507"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::KeptRecordingName(c.player, 125, when), c.name) << c.player;
  }
}

TEST(KeptRecordings, NoFileIsReplacedAndNoLinkFollowed) {
  const testsupport::TempDir dir("recording_test");
  const fs::path replays = dir.Path() / "replays";
  std::string error;
  const auto first = pc::KeepRecordingIn(replays, "Ada-1", "one", error);
  const auto second = pc::KeepRecordingIn(replays, "Ada-1", "two", error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->filename(), "Ada-1.rec");
  EXPECT_EQ(second->filename(), "Ada-1-2.rec");
  EXPECT_EQ(dir.Get("replays/Ada-1.rec"), "one");
  EXPECT_EQ(pc::KeptRecordings(replays).size(), 2u);
  // A link in the place of the file or of the directory is not written through.
  fs::create_symlink(dir.Path() / "elsewhere", replays / "Eve-1.rec");
  const auto beside = pc::KeepRecordingIn(replays, "Eve-1", "three", error);
  ASSERT_TRUE(beside) << error;
  EXPECT_EQ(beside->filename(), "Eve-1-2.rec");
  EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere"));
  fs::create_directory(dir.Path() / "target");
  fs::create_directory_symlink(dir.Path() / "target", dir.Path() / "linked");
  EXPECT_FALSE(pc::KeepRecordingIn(dir.Path() / "linked", "Ada-1", "four", error));
  EXPECT_TRUE(fs::is_empty(dir.Path() / "target"));
}

// A front end of an interactive run that hands one key at its first wait.
class OneKey final : public pc::FrontEnd {
 public:
  void Idle(pc::Ticks until) override {
    ++idles;
    last_until = until;
    // `handed` takes PushKey's result, so a key that was not accepted is offered again at the next
    // wait.
    if (!handed) handed = pc::PushKey(pc::kKeyEsc);
  }
  bool handed = false;
  int idles = 0;
  pc::Ticks last_until = 0;
};

TEST(RealTime, AHaltTakesInputAtItsMomentOrWaitsForTheHostClock) {
  pc::Reset({.time = pc::TimeMode::Real});
  OneKey front_end;
  pc::SetFrontEnd(&front_end);
  // The key comes at the halt's moment: program time stays where it was.
  pc::Halt();
  EXPECT_TRUE(front_end.handed);
  EXPECT_EQ(pc::Now(), 0);
  // Without input, time moves on to the next interrupt once the host is there.
  const auto start = std::chrono::steady_clock::now();
  pc::Halt();
  EXPECT_EQ(pc::Now(), front_end.last_until);
  EXPECT_GE(pc::HostTime(), front_end.last_until);
  // One interrupt in two halts: the first halt ended by the key alone.
  EXPECT_EQ(pc::Machine().timer_interrupts, 1u);
  // A busy wait lasts on the host too.
  pc::BusyWait(pc::MillisecondsToTicks(30));
  // A timer period at the PC's default rate is about 54.9 ms (65536 / 1,193,182 s). Asking for 50
  // leaves room for the time that passed before `start`.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30 + 50));
  pc::SetFrontEnd(nullptr);
}

}  // namespace
