// The host's printer: print jobs piped to a command or appended to a file.
#include "platform/host/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/dos/unique_fd.h"
#include "platform/host/quiet_write.h"

extern char** environ;

namespace pc {
namespace {

constexpr std::string_view kPipePrefix = "|";
constexpr std::string_view kSpooler = "lp";
constexpr std::string_view kDefaultFile = "LPT1.PRN";
constexpr std::string_view kBlanks = " \t";
constexpr mode_t kFileMode = 0666;

struct PrinterState {
  std::string destination;  // empty = the default
  dos::UniqueFd out;        // the job's destination while a job is in progress
  pid_t command = -1;       // the job's command, when it goes to one
};
PrinterState g_printer;

bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  std::string_view dirs(path);
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string candidate(dirs.substr(0, colon));
    candidate = (candidate.empty() ? std::string(".") : candidate) + "/" + std::string(program);
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) {
      return false;
    }
    dirs.remove_prefix(colon + 1);
  }
}

std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> words;
  while (true) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
      return words;
    }
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of(kBlanks);
    words.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return words;
    }
    text.remove_prefix(end);
  }
}

// Waits for the job's command; true when it exited with status 0.
bool ReapCommand() {
  if (g_printer.command < 0) {
    return true;
  }
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(g_printer.command, &status, 0);
  } while (got < 0 && errno == EINTR);
  g_printer.command = -1;
  if (got < 0) {
    return errno == ECHILD;  // someone else reaped it: its status is unknown
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True while the job's command runs; a command that has ended is reaped.
bool CommandRunning() {
  int status = 0;
  if (::waitpid(g_printer.command, &status, WNOHANG) == 0) {
    return true;
  }
  g_printer.command = -1;
  return false;
}

bool StartCommand(std::string_view command_line) {
  std::vector<std::string> words = SplitBlanks(command_line);
  if (words.empty()) {
    return false;
  }
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return false;
  }
  dos::UniqueFd read_end(ends[0]);
  dos::UniqueFd write_end(ends[1]);

  // The command reads the job on its standard input; what it says goes
  // nowhere, so that it cannot disturb the screen.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipe_signal;
  sigemptyset(&none);
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    return false;
  }
  g_printer.command = pid;
  g_printer.out = std::move(write_end);
  return true;
}

bool StartJob() {
  const std::string destination = PrinterDestination();
  if (destination.starts_with(kPipePrefix)) {
    return StartCommand(std::string_view(destination).substr(kPipePrefix.size()));
  }
  g_printer.out = dos::UniqueFd(
      ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kFileMode));
  return g_printer.out.valid();
}

void AbandonJob() {
  g_printer.out.Reset();
  ReapCommand();
}

class HostPrinter final : public Printer {
 public:
  PrintOutcome Print(std::span<const std::uint8_t> bytes) override;
  bool Finish() override;
};
HostPrinter g_host_printer;

}  // namespace

void SetPrinterDestination(std::string dest) {
  ConnectPrinter(&g_host_printer);
  g_host_printer.Finish();
  g_printer.destination = std::move(dest);
}

std::string PrinterDestination() {
  if (!g_printer.destination.empty()) {
    return g_printer.destination;
  }
  return OnPath(kSpooler) ? std::string(kPipePrefix) + std::string(kSpooler)
                          : std::string(kDefaultFile);
}

PrintOutcome HostPrinter::Print(std::span<const std::uint8_t> bytes) {
  PrintOutcome outcome;
  if (bytes.empty()) {
    return outcome;
  }
  if (!g_printer.out.valid() && !StartJob()) {
    outcome.ok = false;
    return outcome;
  }
  while (outcome.written < bytes.size()) {
    if (g_printer.command >= 0 && !CommandRunning()) {
      outcome.ok = false;  // the command ended before it had the whole job
      break;
    }
    const ssize_t n = WriteQuietly(g_printer.out.get(), bytes.data() + outcome.written,
                                   bytes.size() - outcome.written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      outcome.ok = false;
      break;
    }
    outcome.written += static_cast<std::size_t>(n);
  }
  if (!outcome.ok) {
    AbandonJob();
  }
  return outcome;
}

bool HostPrinter::Finish() {
  if (!g_printer.out.valid()) {
    return true;
  }
  const bool closed = g_printer.out.Reset() == 0;
  const bool delivered = ReapCommand();
  return closed && delivered;
}

void ResetPrinter() { SetPrinterDestination({}); }

}  // namespace pc
