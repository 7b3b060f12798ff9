/*
 * Checks the program's start and its ways out: switches, the host shell's wishes, the choice of
 * sound device and video mode, whole runs through ZandoleMain, and fatal errors. Switches and
 * shell write partly to the globals and partly to a StartupChoices value, which StartSound then
 * uses. Code that may end the program is called through ExitStatusOf, which hands back the exit
 * status, or -1 when the code simply returned. What a run left behind is read from the console
 * text, the log, the simulated machine and ZANDOLE.CFG.
 */
#include "game/startup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/fatal.h"
#include "engine/mouse.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "fixture.h"
#include "game/exit.h"
#include "game/globals.h"
#include "game/highscores.h"
#include "game/play.h"
#include "shell/host_shell.h"

namespace {

using game::Game;

// This text and the next are compared with the console output in full, so a changed space or
// letter fails the test.
const char kVersionText[] =
    "\n"
    "ZANDOLE        Version 1.00    Revision 3\n"
    "\n"
    "     /C or /M    Force use of CGA mode.\n"
    "     /E    /V    Force use of EGA mode.\n"
    "     /PCSP       Force use of PC speaker.\n"
    "     /NOMOUSE    Turn mouse detection off.\n"
    "     /S          Start program with sound off.\n"
    "     /VER or /?  Display version and parameter info.\n";

const char kMagazineText[] =
    "\n"
    " ZANDOLE       Version 1.00    Revision 3\n"
    "\n"
    "  /CHANGE  Allow block chnages using up/down arrow.\n";

class StartupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A run loads its sounds from these files and stops with an error if one of them is missing.
    WriteSoundFiles();
  }
  int Run(const std::vector<std::string>& arguments) {
    return ExitStatusOf([&] { game::ZandoleMain(arguments); });
  }
  // For tests that call a single start-up step and so do not get the sound manager from
  // ZandoleMain.
  static void StartSoundManager() {
    engine::SD_OpenAudio();
    engine::SD_Init();
  }
};

TEST_F(StartupTest, SwitchesAreWholeWordsInAnyCase) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint16_t video_mode;
    bool change, adlib, mouse, sound;
  };
  // Mode 14 stands for EGA, 6 for CGA and 0 for no switch given. When both kinds are given the
  // later one wins, so the order of the arguments matters. Longer words such as /EGA or /ver2 do
  // not match a switch and are ignored without an error.
  const Case cases[] = {
      {{}, 0, false, true, true, true},
      {{"/e"}, 14, false, true, true, true},
      {{"/V"}, 14, false, true, true, true},
      {{"/c"}, 6, false, true, true, true},
      {{"/M"}, 6, false, true, true, true},
      {{"/C", "/E"}, 14, false, true, true, true},
      {{"/e", "/m"}, 6, false, true, true, true},
      {{"/EGA", "/CGA", "E", "/ver2", "/Snd"}, 0, false, true, true, true},
      {{"/pcsp"}, 0, false, false, true, true},
      {{"/NoMouse", "/s"}, 0, false, true, false, false},
      {{"/change", "junk"}, 0, true, true, true, true},
  };
  for (const Case& c : cases) {
    // Switches only change what they name, so values from the case before would stay without this
    // reset.
    game::ResetGlobals();
    // Pretends that a card was found; /pcsp is the one switch here that may clear it.
    engine::Sound().SD_AdLibPresent = true;
    game::StartupChoices choices;
    game::ReadSwitches(c.arguments, choices);
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(Game().VideoMode, c.video_mode) << name;
    EXPECT_EQ(Game().AllowCardChange, c.change) << name;
    EXPECT_EQ(engine::Sound().SD_AdLibPresent, c.adlib) << name;
    EXPECT_EQ(choices.mouse_wanted, c.mouse) << name;
    EXPECT_EQ(choices.sound_wanted, c.sound) << name;
  }
}

TEST_F(StartupTest, TheVersionAnswersEndTheRunAndLeaveTheFileAlone) {
  const std::string table(200, 'x');
  // The file is 204 bytes long, while a normal exit writes 200. Any rewriting would therefore
  // change it.
  std::ofstream(directory_ / "ZANDOLE.CFG", std::ios::binary) << table << "tail";
  struct Case {
    std::vector<std::string> arguments;
    const char* text;
  };
  // The last row passes two answering switches: the first of them in the argument order decides
  // the text.
  const Case cases[] = {{{"/VER"}, kVersionText},
                        {{"/?"}, kVersionText},
                        {{"/vsl"}, kMagazineText},
                        {{"/S", "/ver", "/vsl"}, kVersionText}};
  for (const Case& c : cases) {
    PowerOn({});
    EXPECT_EQ(Run(c.arguments), 0) << c.arguments.front();
    EXPECT_EQ(pc::TakeConsole(), c.text) << c.arguments.front();
    // The answer has to come before graphics and sound are touched, so there is nothing to undo.
    EXPECT_TRUE(Log().graphics_sets.empty());
    EXPECT_FALSE(engine::Sound().started);
  }
  std::ifstream in(directory_ / "ZANDOLE.CFG", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), table + "tail");
}

TEST_F(StartupTest, TheHostShellCanOnlyTurnThingsOff) {
  struct Case {
    bool shell;
    std::uint8_t flags;
    bool mouse, sound;
  };
  // Bit 0x02 turns the sound off and 0x04 the mouse; 0x06 does both. With no bit set the choices
  // stay as they were, just as without a shell.
  for (const Case c :
       {Case{false, 0, true, true}, Case{true, 0x00, true, true}, Case{true, 0x02, true, false},
        Case{true, 0x04, false, true}, Case{true, 0x06, false, false}}) {
    PowerOn({});
    if (c.shell) InstallHostShell(3, c.flags);
    game::StartupChoices choices;
    game::AskHostShell(choices);
    EXPECT_EQ(Game().ShellPresent, c.shell);
    EXPECT_EQ(choices.mouse_wanted, c.mouse) << int{c.flags};
    EXPECT_EQ(choices.sound_wanted, c.sound) << int{c.flags};
  }
}

TEST_F(StartupTest, SoundsAreLoadedForTheDeviceTheSoundKeySwitchesOn) {
  struct Case {
    bool fm_card;
    bool pcsp;
    bool sound_wanted;
    std::uint16_t device, loaded;
  };
  // Device 2 is the FM card, 1 the speaker and 0 silence. With sound not wanted the device is 0,
  // yet the set for the present hardware is still loaded, so the sound key can switch it on later.
  // The last row has a card but is held to the speaker.
  const Case cases[] = {
      {true, false, true, 2, 2},   {true, false, false, 0, 2}, {false, false, true, 1, 1},
      {false, false, false, 0, 1}, {true, true, true, 1, 1},
  };
  for (const Case& c : cases) {
    PowerOn({.fm_card = c.fm_card});
    StartSoundManager();
    // Comes after the sound manager has started, so it overrides the card that was found there.
    if (c.pcsp) engine::Sound().SD_AdLibPresent = false;
    game::StartSound({.mouse_wanted = true, .sound_wanted = c.sound_wanted});
    EXPECT_EQ(engine::Sound().SD_DeviceMode, c.device);
    EXPECT_EQ(engine::Sound().loaded_set, c.loaded);
  }
}

TEST_F(StartupTest, TheVideoModeComesFromSwitchAdapterAndShell) {
  struct Case {
    const char* name;
    pc::Adapter adapter;
    std::uint16_t switched;  // VideoMode from a switch, 0 for none
    int shell_card;          // -1: no shell
    std::uint16_t expected;  // 0: the program stops
    int status;              // when it stops
    const char* console;
  };
  // A card type from the shell goes before a switch, and a switch before the adapter. Types 1 and
  // 2 give mode 6, type 3 gives 14, and 0 counts as not given, so the adapter decides again. Type
  // 7 stops the program even though a VGA adapter is there.
  const Case cases[] = {
      {"VGA", pc::Adapter::Vga, 0, -1, 14, 0, ""},
      {"EGA", pc::Adapter::Ega, 0, -1, 14, 0, ""},
      {"CGA", pc::Adapter::Cga, 0, -1, 6, 0, ""},
      {"switch over adapter", pc::Adapter::Vga, 6, -1, 6, 0, ""},
      {"switch without adapter", pc::Adapter::None, 14, -1, 14, 0, ""},
      {"no adapter", pc::Adapter::None, 0, -1, 0, 1,
       "This program requires CGA or EGA to run.\nUse /CGA or /EGA to force use of that "
       "mode.\n\nPress a key to continue.\n"},
      {"monochrome only", pc::Adapter::Mda, 0, -1, 0, 1, nullptr},
      {"shell card without adapter", pc::Adapter::None, 0, 3, 14, 0, ""},
      {"shell without card type", pc::Adapter::None, 0, 0, 0, 1, nullptr},
      {"shell card over switch", pc::Adapter::Vga, 6, 3, 14, 0, ""},
      {"shell CGA card", pc::Adapter::Vga, 14, 2, 6, 0, ""},
      {"shell card type 1", pc::Adapter::Ega, 0, 1, 6, 0, ""},
      {"bad shell card", pc::Adapter::Vga, 0, 7, 0, 1, "Invalid card type from shell.\n"},
  };
  for (const Case& c : cases) {
    PowerOn({.adapter = c.adapter});
    if (c.shell_card >= 0) InstallHostShell(static_cast<std::uint8_t>(c.shell_card), 0);
    Game().ShellPresent = c.shell_card >= 0 && shell::ShellDetect();
    Game().VideoMode = c.switched;
    // The no-adapter message waits for a key; without this step that case would not end.
    KeyWhenIdle(pc::kKeyEnter);
    const int status = ExitStatusOf(game::ChooseVideoMode);
    // VideoMode means something only if the program goes on, so a stopped run is judged by its
    // status instead.
    if (c.expected != 0) {
      EXPECT_EQ(status, -1) << c.name;
      EXPECT_EQ(Game().VideoMode, c.expected) << c.name;
    } else {
      EXPECT_EQ(status, c.status) << c.name;
    }
    const std::string console = pc::TakeConsole();
    // A null text marks cases where the wording is not compared, only that the program stops.
    if (c.console != nullptr) {
      EXPECT_EQ(console, c.console) << c.name;
    }
  }
}

TEST_F(StartupTest, ARunStartsIdleOnTheEmptyBoardAndQuitsThroughTheExit) {
  SetTimeOfDay(3600);
  KeyWhenIdle(pc::kKeyEsc);
  // Esc only raises the question; this scripted Y is what ends the run, so both are queued before
  // it.
  Log().answers.push_back('Y');
  EXPECT_EQ(Run({"/pcsp"}), 0);

  EXPECT_EQ(Log().graphics_sets, std::vector<std::uint16_t>{14});
  EXPECT_EQ(Log().pictures.front(), (DrawnPicture{0, 0, 0}));
  // One background for each cell of 11 columns by 28 fine rows, 308 in all, so the whole board is
  // painted once.
  EXPECT_EQ(Log().backgrounds.size(), 11u * 28u);
  EXPECT_EQ(Log().questions, (std::vector<std::string>{"Are you sure you want to quit (Y/N)?"}));
  EXPECT_EQ(Log().freed, 1);
  // The pointer was kept on the panel, and the driver reset at the end.
  const auto& calls = pc::Machine().mouse.calls;
  const std::vector<std::uint16_t> functions = [&calls] {
    std::vector<std::uint16_t> f;
    for (const pc::MouseCall& call : calls) f.push_back(call.ax);
    return f;
  }();
  ASSERT_GE(functions.size(), 5u);
  // Function 0 resets the mouse driver. It has to come first and again last, so that the limits
  // set in between do not outlive the program.
  EXPECT_EQ(functions.front(), 0);
  EXPECT_EQ(functions.back(), 0);
  // Function 7 limits the pointer's columns and function 8 its rows, here to 76 to 166 and 81 to
  // 163.
  EXPECT_NE(std::find(calls.begin(), calls.end(), pc::MouseCall{7, 0, 76, 166}), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), pc::MouseCall{8, 0, 81, 163}), calls.end());
  // Mode 3 is the colour text screen, which a run without the shell has to bring back.
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode), 3);
  EXPECT_FALSE(engine::Sound().started);
  EXPECT_EQ(pc::TakeConsole(), "");
  // The table read at start-up is written back at the end.
  EXPECT_EQ(std::filesystem::file_size(directory_ / "ZANDOLE.CFG"), 200u);
}

TEST_F(StartupTest, WithTheShellTheExitLeavesTheDisplayToIt) {
  InstallHostShell(1, 0);
  KeyWhenIdle(pc::kKeyEsc);
  // One answer is enough for two questions: the closing message is asked while exiting and needs
  // none.
  Log().answers.push_back('Y');
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Log().graphics_sets, std::vector<std::uint16_t>{6});
  EXPECT_EQ(Log().questions.back(), "Returning to menu. Please wait.");
  // The display is still in the CGA mode that card type 1 selected, not back in text mode 3.
  EXPECT_EQ(pc::Peek(pc::kBiosDataSeg, pc::kBdaVideoMode), 6);
}

TEST_F(StartupTest, AFatalErrorBeforeTheReadLeavesTheFileAlone) {
  std::filesystem::remove(directory_ / "AUDIOT.ZDL");
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(pc::TakeConsole(), "Can't open AUDIOT.ZDL!\n");
  // The high scores were not read yet, so the exit has no table to save and must not create a
  // file.
  EXPECT_FALSE(std::filesystem::exists(directory_ / "ZANDOLE.CFG"));
}

TEST_F(StartupTest, AnEngineFatalAfterTheReadSavesAndClosesInOrder) {
  // Sends engine errors through the same exit a normal quit takes, which is what saves the table
  // and closes the sound.
  engine::SetFatalHandler(game::GameExit);
  StartSoundManager();
  // Copied before the exit, to compare with the timer vector once the sound manager is closed.
  const pc::FarPtr timer = engine::Sound().previous_handler;
  // From here on the exit owes the file a table, unlike in the test above.
  game::ReadHighScores();
  EXPECT_EQ(ExitStatusOf([] { engine::EngineFatal("LIB File - BAD HeaderID!"); }), 1);
  EXPECT_EQ(pc::TakeConsole(), "LIB File - BAD HeaderID!\n");
  EXPECT_EQ(std::filesystem::file_size(directory_ / "ZANDOLE.CFG"), 200u);
  EXPECT_TRUE(Game().Exiting);
  EXPECT_FALSE(engine::Sound().started);
  EXPECT_FALSE(engine::Sound().audio_open);
  // Vector 8 is the timer interrupt; left pointing at the closed sound manager, the next tick
  // would run its code.
  EXPECT_EQ(pc::GetVector(8), timer);
  EXPECT_EQ(Log().freed, 1);
}

}  // namespace
