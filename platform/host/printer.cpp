// The host's printer: print jobs piped to a command or appended to a file.
#include "platform/host/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/dos/paths.h"
#include "platform/dos/unique_fd.h"
#include "platform/host/quiet_write.h"

extern char** environ;

namespace pc {
namespace {

constexpr std::string_view kPipePrefix = "|";
constexpr std::string_view kSpooler = "lp";
constexpr std::string_view kDefaultFile = kDefaultPrinterFile;
constexpr std::string_view kBlanks = " \t";
constexpr mode_t kFileMode = 0666;
// How long one try waits for a command that takes no input or has not ended;
// then the printer is busy and the caller may try again.
constexpr int kBusyWaitMs = 100;
// How long a command that is stopped has to end after SIGTERM before SIGKILL.
constexpr auto kStopGrace = std::chrono::milliseconds(500);
constexpr auto kStopPoll = std::chrono::milliseconds(5);
constexpr std::size_t kMessageLimit = 1024;

struct PrinterState {
  std::string destination;  // empty = the default
  dos::UniqueFd out;        // the job's destination while a job is in progress
  pid_t command = -1;       // the job's command, when it goes to one
  dos::UniqueFd errors;     // the command's standard error
  std::string said;         // what it wrote there
  bool input_ended = false;
  bool failed = false;  // the job's end failed before the command ended
  PrintJobNotes notes;
};
PrinterState g_printer;

// Keeps what the command says on its standard error, without waiting.
void DrainErrors() {
  char block[256];
  while (g_printer.errors.valid()) {
    const ssize_t n = ::read(g_printer.errors.get(), block, sizeof block);
    if (n > 0) {
      const std::size_t room = kMessageLimit - std::min(kMessageLimit, g_printer.said.size());
      g_printer.said.append(block, std::min(room, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) g_printer.errors.Reset();
    return;
  }
}

std::string FirstLine(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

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

enum class Exit : std::uint8_t { Running, Success, Failure };

// Reaps the job's command when it has ended, without waiting.
Exit PollCommand() {
  if (g_printer.command < 0) {
    return Exit::Success;
  }
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(g_printer.command, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) {
    return Exit::Running;
  }
  g_printer.command = -1;
  if (got < 0) {
    return errno == ECHILD ? Exit::Success : Exit::Failure;  // reaped elsewhere: unknown
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Exit::Success : Exit::Failure;
}

// Waits a little for the command to end, keeping what it says.
Exit WaitForCommand() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
  for (;;) {
    DrainErrors();
    const Exit exit = PollCommand();
    if (exit != Exit::Running || std::chrono::steady_clock::now() >= until) return exit;
    std::this_thread::sleep_for(kStopPoll);
  }
}

// Ends a command that is still at work: SIGTERM, then SIGKILL.
void StopCommand() {
  if (g_printer.command < 0) return;
  ::kill(g_printer.command, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + kStopGrace;
  while (PollCommand() == Exit::Running) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(g_printer.command, SIGKILL);
      int status = 0;
      while (::waitpid(g_printer.command, &status, 0) < 0 && errno == EINTR) {
      }
      g_printer.command = -1;
      return;
    }
    std::this_thread::sleep_for(kStopPoll);
  }
}

// Forgets the job; what the command said stays in the notes.
void ClearJob() {
  DrainErrors();
  const std::string said = dos::DosName(FirstLine(g_printer.said));
  if (!said.empty()) g_printer.notes.message = said;
  NotePrintJob(g_printer.notes);
  g_printer.out.Reset();
  g_printer.errors.Reset();
  g_printer.said.clear();
  g_printer.input_ended = false;
  g_printer.failed = false;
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
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return false;
  }
  dos::UniqueFd errors_read(ends[0]);
  dos::UniqueFd errors_write(ends[1]);
  ::fcntl(write_end.get(), F_SETFL, ::fcntl(write_end.get(), F_GETFL) | O_NONBLOCK);

  // The command reads the job on its standard input; its output goes
  // nowhere, so that it cannot disturb the screen, and what it says on its
  // standard error is kept for the error box.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors_write.get(), STDERR_FILENO);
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
  g_printer.errors = std::move(errors_read);
  return true;
}

bool StartJob() {
  const std::string destination = PrinterDestination();
  g_printer.notes = {};
  if (destination.starts_with(kPipePrefix)) {
    return StartCommand(std::string_view(destination).substr(kPipePrefix.size()));
  }
  if (g_printer.destination.empty()) {
    char* where = ::realpath(".", nullptr);
    // For the program's eyes: in its own character set.
    g_printer.notes.file = dos::DosName(
        (where != nullptr ? std::string(where) + "/" : std::string()) + std::string(kDefaultFile));
    std::free(where);
  }
  g_printer.out = dos::UniqueFd(
      ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kFileMode));
  return g_printer.out.valid();
}

void AbandonJob() {
  g_printer.out.Reset();
  StopCommand();
  ClearJob();
}

// Waits a little until the pipe takes bytes again; false when it did not.
bool WaitWritable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&p, 1, kBusyWaitMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

class HostPrinter final : public Printer {
 public:
  PrintOutcome Print(std::span<const std::uint8_t> bytes) override;
  JobEnd Finish() override;
  void Abandon() override { AbandonJob(); }
};
HostPrinter g_host_printer;

}  // namespace

void SetPrinterDestination(std::string dest) {
  ConnectPrinter(&g_host_printer);
  EndPrintJob();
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
    DrainErrors();
    if (g_printer.command >= 0 && PollCommand() != Exit::Running) {
      outcome.ok = false;  // the command ended before it had the whole job
      break;
    }
    const ssize_t n = WriteQuietly(g_printer.out.get(), bytes.data() + outcome.written,
                                   bytes.size() - outcome.written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN && !WaitWritable(g_printer.out.get())) {
        outcome.busy = true;  // a command that takes no input: ask again
        return outcome;
      }
      if (errno == EAGAIN) {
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

JobEnd HostPrinter::Finish() {
  if (!g_printer.out.valid() && !g_printer.input_ended) {
    return JobEnd::Delivered;
  }
  if (!g_printer.input_ended) {
    g_printer.failed = g_printer.out.Reset() != 0;
    g_printer.input_ended = true;
  }
  const Exit exit = WaitForCommand();
  if (exit == Exit::Running) {
    return JobEnd::Busy;
  }
  const bool delivered = !g_printer.failed && exit == Exit::Success;
  if (delivered) g_printer.said.clear();  // a delivered job needs no word
  ClearJob();
  return delivered ? JobEnd::Delivered : JobEnd::Failed;
}

void ResetPrinter() { SetPrinterDestination({}); }

}  // namespace pc
