/*
 * Tests how a program is started from a command line: host options are separated from the
 * program's own words, help and version are answered, and the program's main runs under the chosen
 * front end. Parsing is tested through ParseHostOptions with two sample programs that differ in
 * default front end, printing and data directory. Whole runs go through RunWith, which calls
 * RunProgram inside the test process with a small main and captures its status and output. Such
 * runs leave machine state, globals and sometimes the current directory behind, which the tests
 * inspect afterwards or set before they rely on them.
 */
#include "platform/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/printer.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Prints and has an option of its own, so it takes --printer and --report. Its empty data
// directory means that --dir is unknown to it.
const pc::ProgramInfo kCalc{
    .name = "calc",
    .version_line = "calc 2.00",
    .description = "calc - adds things up",
    .default_front_end = pc::FrontEndKind::Terminal,
    .data_directory = "",
    .installed_data = "",
    .prints = true,
    .printer_environment = "CALC_PRINTER",
    .value_options = {{.name = "--report", .value = "FILE", .help = "the report to write"}},
    .icon_png = {},
};
// The counterpart: a data directory gives it --dir, and as it does not print it has no --printer.
const pc::ProgramInfo kGame{
    .name = "game",
    .version_line = "game 1.00",
    .description = "game - plays",
    .default_front_end = pc::FrontEndKind::Window,
    .data_directory = "game",
    .installed_data = "../share/games/game",
    .prints = false,
    .printer_environment = "",
    .value_options = {},
    .icon_png = {},
};

// Records a failure with the parser's reason but still returns the empty optional, so a caller has
// to check it or dereference only lines it knows to be valid.
std::optional<pc::HostOptions> Parse(std::vector<std::string> argv,
                                     const pc::ProgramInfo& info = kCalc) {
  std::string error;
  auto options = pc::ParseHostOptions(argv, info, error);
  EXPECT_TRUE(options.has_value()) << error;
  return options;
}

TEST(HostOptions, HostOptionsAreTakenAndEverythingElseGoesToTheProgramInOrder) {
  const auto o =
      Parse({"/ver", "--headless", "--script", "s.txt", "x", "--clock=13:05:09", "--wav", "out.wav",
             "--printer", "|cat", "--report", "r.txt", "/NOMOUSE", "--", "--window"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->front_end, pc::FrontEndKind::Headless);
  EXPECT_EQ(o->script, "s.txt");
  // 13:05:09 becomes 47109 seconds after midnight. The option was given as --clock=VALUE, while
  // the others have their value in the next word.
  EXPECT_EQ(o->clock, 13u * 3600 + 5 * 60 + 9);
  EXPECT_EQ(o->wav, "out.wav");
  EXPECT_EQ(o->printer, "|cat");
  EXPECT_EQ(o->values.at("--report"), "r.txt");
  // "--" ends the host's options and is dropped, so the --window after it reaches the program as a
  // plain word instead of choosing a front end.
  EXPECT_EQ(o->arguments, (std::vector<std::string>{"/ver", "x", "/NOMOUSE", "--window"}));
}

// The program gets its own words in its code page; the host's stay the host's.
TEST(HostOptions, TheProgramsWordsComeInItsCodePage) {
  const auto o = Parse({"--script", "caf\xC3\xA9.txt", "--report", "caf\xC3\xA9.LDG",
                        "r\xC3\xA9sum\xC3\xA9", "--", "\xE6\x97\xA5"});
  ASSERT_TRUE(o);
  // The host opens the script itself, so its name stays UTF-8. The value of --report belongs to
  // the program and is converted, the two bytes of the accented letter becoming 0x82.
  EXPECT_EQ(o->script, "caf\xC3\xA9.txt");
  EXPECT_EQ(o->values.at("--report"), "caf\x82.LDG");
  // A character the code page lacks turns into a single 0xFE, although it took three bytes in
  // UTF-8.
  EXPECT_EQ(o->arguments, (std::vector<std::string>{"r\x82sum\x82", "\xFE"}));
}

TEST(HostOptions, FrontEndDefaultsAndChoices) {
  EXPECT_EQ(Parse({})->front_end, pc::FrontEndKind::Terminal);
  EXPECT_EQ(Parse({}, kGame)->front_end, pc::FrontEndKind::Window);
  EXPECT_EQ(Parse({"--terminal"}, kGame)->front_end, pc::FrontEndKind::Terminal);
  // A script alone selects the headless front end, even for a program whose default is the
  // terminal.
  EXPECT_EQ(Parse({"--script", "s"})->front_end, pc::FrontEndKind::Headless);
  const auto window = Parse({"--window", "--scale", "3", "--square-pixels"});
  EXPECT_EQ(window->scale, 3);
  EXPECT_TRUE(window->square_pixels);
  EXPECT_EQ(Parse({"--dir", "/tmp/g"}, kGame)->dir, "/tmp/g");
  EXPECT_EQ(Parse({"--clock", "00:00:00"})->clock, 0u);
  EXPECT_EQ(Parse({"--clock", "23:59:59"})->clock, 86399u);
}

TEST(HostOptions, BadCommandLinesAreRefusedWithAReason) {
  // The reason is only a part of the expected message. The lone --wav is refused because this
  // program's default front end is the terminal, and "1:00:00" because the hour needs two digits.
  const struct {
    std::vector<std::string> argv;
    const char* reason;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--dir", "x"}, "unknown option --dir"},  // not a game
      {{"--script"}, "--script needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--clock", "24:00:00"}, "--clock wants"},
      {{"--clock", "1:00:00"}, "--clock wants"},
      {{"--clock", "12:60:00"}, "--clock wants"},
      {{"--scale", "0"}, "--scale wants"},
      {{"--scale", "2x"}, "--scale wants"},
      {{"--window", "--terminal"}, "choose one of"},
      {{"--terminal", "--script", "s"}, "--script needs the headless front end"},
      {{"--wav", "x.wav"}, "--wav needs a headless run"},
      {{"--window", "--wav", "x.wav"}, "--wav needs a headless run"},
      {{"--replay", "r", "--record", "s"}, "--replay goes with neither"},
      {{"--replay", "r", "--script", "s"}, "--replay goes with neither"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(pc::ParseHostOptions(c.argv, kCalc, error).has_value()) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// RunProgram with a stand-in for a program's main.
struct Outcome {
  int status;
  std::string out, err;
};

// Puts the program's name in front as argv[0]. The pointers are taken only after that insertion,
// because inserting moves the strings, and args must not change again until RunProgram returns.
// Both streams are captured for just this one run.
Outcome RunWith(std::vector<std::string> args, const pc::ProgramInfo& info, pc::ProgramMain main) {
  args.insert(args.begin(), std::string(info.name));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = pc::RunProgram(static_cast<int>(argv.size()), argv.data(), info, main);
  return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Set by the mains below and never cleared by RunWith, so a test that asks whether the program
// started must first set it to false.
bool g_main_ran = false;

// Ends with 7, which cannot be confused with the 0 of an answered help or version. The text goes
// out through the emulated console with a DOS line ending.
int PrintsAndEnds(const std::vector<std::string>& args) {
  g_main_ran = true;
  pc::ConsoleWrite("args:");
  for (const std::string& a : args) pc::ConsoleWrite(" " + a);
  pc::ConsoleWrite("\r\n");
  return 7;
}

// Never returns by itself: such a run ends only from within Halt, when the script is over or the
// front end cannot start.
int WaitsForever(const std::vector<std::string>&) {
  g_main_ran = true;
  for (;;) pc::Halt();
}

// The help and the parser come from one list: every option the help shows is
// known to the parser, with a value exactly when the help shows one, and so is
// its short form. A value in brackets may be left out.
TEST(RunProgram, TheHelpShowsTheOptionsAsTheParserTakesThem) {
  for (const auto& [info, options] : {std::pair{&kCalc, 14}, std::pair{&kGame, 13}}) {
    std::istringstream help(RunWith({"--help"}, *info, PrintsAndEnds).out);
    std::string line;
    int shown = 0;
    while (std::getline(help, line)) {
      // Option lines are the ones indented by two spaces and starting with a dash; headings and
      // other text are skipped.
      if (!line.starts_with("  -")) continue;
      std::istringstream words(line);
      std::string name, next, error;
      words >> name;
      // A line such as "-h, --help" starts with the short form. It is cut to "-h" and parsed by
      // itself, and the long name is read next.
      if (name.size() == 3 && name.ends_with(',')) {
        const std::string short_form = name.substr(0, 2);
        words >> name;
        const auto o = pc::ParseHostOptions({short_form}, *info, error);
        // An unknown single-dash word would also parse, but as an argument for the program, so the
        // empty list is what proves that the host took it.
        EXPECT_TRUE(o && o->arguments.empty()) << short_form << " for " << name;
      }
      words >> next;
      // A value in brackets is optional, so the bare name must be accepted.
      if (next.starts_with('[')) {
        EXPECT_TRUE(pc::ParseHostOptions({name}, *info, error)) << name;
        ++shown;
        continue;
      }
      // The help writes a value as a word in capitals, such as FILE. If the word after the name
      // has a small letter, it already belongs to the description and the option takes no value.
      const bool value =
          std::ranges::none_of(next, [](unsigned char c) { return std::islower(c) != 0; });
      // Uses the option the wrong way round, without its value or with one it does not take. The
      // exact message then shows that the parser knows the option, as an unknown one is refused
      // with other words.
      EXPECT_FALSE(pc::ParseHostOptions({value ? name : name + "=x"}, *info, error)) << name;
      EXPECT_EQ(error, name + (value ? " needs a value" : " takes no value"));
      ++shown;
    }
    // The game's --dir; the calculator's --report and --printer; --replay.
    EXPECT_EQ(shown, options) << info->name;
  }
}

// What the program is comes first and where to report problems last; the
// options in between are the program's own: a program that prints nothing
// takes no --printer.
TEST(RunProgram, TheHelpSaysWhatTheProgramIsAndWhereProblemsGo) {
  const std::string help = RunWith({"--help"}, kGame, PrintsAndEnds).out;
  EXPECT_TRUE(help.starts_with("game - plays\n\nUsage: game [options]")) << help;
  EXPECT_TRUE(help.ends_with("\n\nReport problems to " VISTREL_PROBLEM_REPORTS ".\n")) << help;
  EXPECT_EQ(help.find("--printer"), std::string::npos) << help;
  std::string error;
  EXPECT_FALSE(pc::ParseHostOptions({"--printer", "out.prn"}, kGame, error));
  EXPECT_EQ(error, "unknown option --printer");
}

TEST(RunProgram, DashHAndDashVAreHelpAndVersionAndOtherDashWordsGoToTheProgram) {
  const std::string help = RunWith({"--help"}, kCalc, PrintsAndEnds).out;
  EXPECT_NE(help.find("\n  -h, --help         show this help\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\n  -V, --version      show the version\n"), std::string::npos) << help;
  // Only the exact words -h and -V count, at any place before "--". Joined or extended forms such
  // as "-hV" and "-h=1" go to the program, whereas an unknown word with two dashes, like the --h
  // below, is refused.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"/x", "-h"}, 0, help},
      {{"-V"}, 0, "calc 2.00\n"},
      {{"--headless", "--", "-h", "-V"}, 7, "args: -h -V\n"},
      {{"--headless", "-hV", "-v", "-x", "-", "-h=1"}, 7, "args: -hV -v -x - -h=1\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunWith(c.args, kCalc, PrintsAndEnds);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
  std::string error;
  EXPECT_FALSE(pc::ParseHostOptions({"--h"}, kCalc, error));
  EXPECT_EQ(error, "unknown option --h");
}

TEST(RunProgram, AnswersHelpAndVersionWithoutStartingTheProgram) {
  g_main_ran = false;
  const Outcome help = RunWith({"--help"}, kCalc, PrintsAndEnds);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--report FILE      the report to write\n"), std::string::npos);
  EXPECT_NE(help.out.find("(default: $CALC_PRINTER)"), std::string::npos);
  EXPECT_EQ(help.out.find("--dir"), std::string::npos);
  const Outcome game_help = RunWith({"--help"}, kGame, PrintsAndEnds);
  EXPECT_NE(
      game_help.out.find("--dir DIR          the game directory (default: $XDG_DATA_HOME/game)"),
      std::string::npos);
  const Outcome version = RunWith({"/x", "--version"}, kCalc, PrintsAndEnds);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "calc 2.00\n");
  // Covers all three runs above: none of them reached the program's main.
  EXPECT_FALSE(g_main_ran);
}

TEST(RunProgram, RefusesBadOptionsAndScriptsBeforeTheProgramStarts) {
  g_main_ran = false;
  const Outcome bad = RunWith({"--frobnicate"}, kCalc, PrintsAndEnds);
  EXPECT_EQ(bad.status, 64);
  EXPECT_EQ(bad.err, "calc: unknown option --frobnicate (see --help)\n");

  const testsupport::TempDir dir("program_test");
  const fs::path script = dir.Path() / "bad_script.txt";
  // The first line is valid and the second is not. The whole script is checked before the program
  // starts, so the fault is reported with its line number and the first key is never typed.
  dir.Put("bad_script.txt", "key a\nkey Hyper-Q\n");
  const Outcome bad_script = RunWith({"--script", script.string()}, kCalc, PrintsAndEnds);
  EXPECT_EQ(bad_script.status, pc::kExitExpectFailed);
  EXPECT_NE(bad_script.err.find(script.string() + ":2: unknown key \"Hyper-Q\""), std::string::npos)
      << bad_script.err;
  EXPECT_FALSE(g_main_ran);
}

TEST(RunProgram, PassesArgumentsAndConsoleTextAndReturnsTheProgramsStatus) {
  const Outcome run = RunWith({"--headless", "/VER", "b"}, kCalc, PrintsAndEnds);
  EXPECT_EQ(run.status, 7);
  // The carriage return that the program wrote is gone: host output gets a plain newline.
  EXPECT_EQ(run.out, "args: /VER b\n");
  // A headless run uses virtual time and, without --clock, starts at midnight, so it does not
  // depend on the host's clock.
  EXPECT_EQ(pc::Machine().config.time, pc::TimeMode::Virtual);
  EXPECT_EQ(pc::Machine().config.seconds_of_day, 0u);
}

TEST(RunProgram, AHeadlessRunWithoutScriptEndsWithStatusThree) {
  // With no script there is nothing left to wait for, so the first Halt ends the run. The tick
  // count is still the starting one: 3600 s times 1193182 Hz divided by 65536 is 65543.3, cut to
  // 65543.
  EXPECT_EQ(RunWith({"--headless", "--clock", "01:00:00"}, kCalc, WaitsForever).status,
            pc::kExitScriptEnded);
  // The BIOS tick count starts at the matching count: one hour is 65543 ticks.
  EXPECT_EQ(pc::PeekD(pc::kBiosDataSeg, pc::kBdaTickCount), 65543u);
}

TEST(RunProgram, InteractiveRunsStartTheirFrontEndOnlyWhenTheProgramWaits) {
  // A program that only prints needs no terminal.
  const Outcome printing = RunWith({"/VER"}, kCalc, PrintsAndEnds);
  // Standard output is captured and thus no terminal, yet the run succeeds, because the front end
  // is not started for a program that never waits.
  EXPECT_EQ(printing.status, 7);
  EXPECT_EQ(printing.out, "args: /VER\n");
  EXPECT_EQ(pc::Machine().config.time, pc::TimeMode::Real);
  // One that waits gets the terminal front end, which needs a terminal.
  const Outcome waiting = RunWith({"--terminal"}, kCalc, WaitsForever);
  EXPECT_EQ(waiting.status, 1);
  EXPECT_NE(waiting.err.find("must be a terminal"), std::string::npos) << waiting.err;
}

TEST(RunProgram, AGameRunsInItsGameDirectoryCreatedOnFirstUse) {
  testsupport::TempDir start_dir("program_test");
  start_dir.Enter();
  const fs::path start = start_dir.Path();
  // Neither level exists yet, so the run has to create the parent directory as well.
  const fs::path dir = start / "game" / "deeper";
  // The host's file names are the user's, from where the run started.
  EXPECT_EQ(RunWith({"--headless", "--dir", dir.string(), "--wav", "run.wav"}, kGame, PrintsAndEnds)
                .status,
            7);
  EXPECT_EQ(fs::current_path(), dir);
  // The relative name was resolved against the starting directory, although the run itself changed
  // to the game directory.
  EXPECT_TRUE(fs::exists(start / "run.wav"));
  EXPECT_FALSE(fs::exists(dir / "run.wav"));
}

std::string g_printer;

// Notes the destination while the program runs, which is when RunProgram's choice applies.
int NotesThePrinter(const std::vector<std::string>&) {
  g_printer = pc::PrinterDestination();
  return 0;
}

TEST(RunProgram, TheGameDirectoryAndPrinterVariableAreNamedByTheProgram) {
  const fs::path before = fs::current_path();
  const fs::path xdg = fs::temp_directory_path() / "program_test_xdg";
  // Removes what an earlier run may have left, so that the game directory has to be created anew.
  fs::remove_all(xdg);
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied into a string because setenv below may invalidate the pointer from getenv. The optional
  // tells an unset variable from an empty one, so that the end of the test can restore either.
  const std::optional<std::string> saved_xdg =
      saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  setenv("CALC_PRINTER", "calc.prn", 1);

  EXPECT_EQ(RunWith({"--headless"}, kGame, NotesThePrinter).status, 0);
  EXPECT_EQ(fs::current_path(), xdg / "game");
  EXPECT_NE(g_printer, "calc.prn");  // the game names no printer variable
  // The game run left the process in its own directory. The calculator has none and must stay
  // where it starts, which can be checked only from the old place.
  fs::current_path(before);
  EXPECT_EQ(RunWith({"--headless"}, kCalc, NotesThePrinter).status, 0);
  EXPECT_EQ(g_printer, "calc.prn");
  EXPECT_EQ(fs::current_path(), before);

  unsetenv("CALC_PRINTER");
  if (saved_xdg) {
    setenv("XDG_DATA_HOME", saved_xdg->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  fs::remove_all(xdg);
}

TEST(RunProgram, WavHoldsTheRunsDurationOfSixteenBitSamples) {
  const testsupport::TempDir dir("program_test");
  const fs::path wav = dir.Path() / "run.wav";
  const fs::path script = dir.Path() / "wait.txt";
  // Half a second of virtual time, after which the script is over and ends the program that waits
  // forever.
  dir.Put("wait.txt", "wait 500\n");
  EXPECT_EQ(
      RunWith({"--script", script.string(), "--wav", wav.string()}, kCalc, WaitsForever).status,
      pc::kExitScriptEnded);
  std::ifstream in(wav, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  // The header alone takes 44 bytes; stopping here keeps the reads below inside the vector.
  ASSERT_GE(bytes.size(), 44u);
  // Reads a little-endian number. The top byte is widened to unsigned first, so that shifting it
  // by 24 cannot run into the sign bit of an int.
  const auto u32 = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(bytes[34], 16);        // bits per sample
  // The data size is in bytes: 44100 Hz for 0.5 s is 22050 samples of two bytes each, 44100 in
  // all.
  EXPECT_EQ(u32(40), 22050u * 2);  // half a second of mono samples
}

}  // namespace
