/*
 * Carries what curses writes through a pipe and a StreamRewriter to standard output, on a thread
 * of its own. Two more pipes let Sync wait: it sends a byte on one, and the thread answers on the
 * other once it has drained the data pipe and written everything out. The thread owns the read
 * ends of data and request and the write end of done, while the object owns the opposite ends.
 */
#include "platform/terminal/relay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

namespace pc::terminal {
namespace {

// Retries after a signal and goes on after a partial write, so the bytes go out whole and in order
// unless the terminal fails.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      // Someone else sharing the terminal made it non-blocking.
      pollfd out = {fd, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (n <= 0) {
      return;  // the terminal is gone; what curses writes is dropped
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads what the pipe holds; false at its end.
bool Drain(int fd, StreamRewriter& rewriter) {
  std::array<char, 4096> bytes;
  for (;;) {
    const ssize_t n = read(fd, bytes.data(), bytes.size());
    if (n > 0) {
      WriteAll(STDOUT_FILENO,
               rewriter.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(n))));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // EAGAIN means the pipe is empty for now; end of file and other errors both end the relay.
      return n < 0 && errno == EAGAIN;
    }
  }
}

}  // namespace

OutputRelay::OutputRelay(std::vector<Replacement> replacements) {
  std::array<int, 2> data{-1, -1};
  std::array<int, 2> request{-1, -1};
  std::array<int, 2> done{-1, -1};
  const auto close_all = [&] {
    for (const int fd : {data[0], data[1], request[0], request[1], done[0], done[1]}) {
      if (fd >= 0) {
        close(fd);
      }
    }
  };
  if (pipe2(data.data(), O_CLOEXEC) != 0 || pipe2(request.data(), O_CLOEXEC) != 0 ||
      pipe2(done.data(), O_CLOEXEC) != 0 ||
      fcntl(data[0], F_SETFL, fcntl(data[0], F_GETFL) | O_NONBLOCK) != 0) {
    close_all();
    return;
  }
  FILE* stream = fdopen(data[1], "w");
  if (stream == nullptr) {
    close_all();
    return;
  }
  // Without a stdio buffer, bytes written through the stream are in the pipe at once, where a
  // later Sync request can cover them.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  // Signals stay with the program's own thread.
  sigset_t all, before;
  sigfillset(&all);
  // A new thread inherits the mask of its creator, so everything is blocked just while the thread
  // is made.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread(
        [r = std::move(replacements), d = data[0], q = request[0], w = done[1]]() mutable {
          StreamRewriter rewriter(std::move(r));
          Pass(rewriter, d, q, w);
        });
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // The stream owns this descriptor, and fclose closes it; -1 keeps close_all from closing it a
    // second time.
    data[1] = -1;
    std::fclose(stream);
    close_all();
    return;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  stream_ = stream;
  request_w_ = request[1];
  done_r_ = done[0];
}

OutputRelay::~OutputRelay() { Close(); }

void OutputRelay::Pass(StreamRewriter& rewriter, int data_r, int request_r, int done_w) {
  bool open = true;
  while (open) {
    std::array<pollfd, 2> fds = {pollfd{data_r, POLLIN, 0}, pollfd{request_r, POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ENOMEM) {
        continue;
      }
      break;
    }
    // A request covers everything written before it: that is in the pipe now.
    open = Drain(data_r, rewriter);
    // This is the state from before the drain. A request that arrives during the drain waits for
    // the next round, which drains again first.
    if ((fds[1].revents & POLLIN) != 0) {
      std::array<char, 64> tokens;
      const ssize_t n = read(request_r, tokens.data(), tokens.size());
      if (n > 0) {
        // A held-back start of a replacement must go out too, or the answer would come while bytes
        // are still missing from the terminal.
        WriteAll(STDOUT_FILENO, rewriter.Flush());
        WriteAll(done_w, std::string_view(tokens.data(), static_cast<std::size_t>(n)));
      }
    }
  }
  WriteAll(STDOUT_FILENO, rewriter.Flush());
  close(data_r);
  close(request_r);
  close(done_w);
}

void OutputRelay::Sync() const { Sync(Fds()); }

// Blocks until the thread answers. Without a relay the descriptor is -1 and there is nothing to
// wait for.
void OutputRelay::Sync(SyncFds fds) {
  if (fds.request < 0) {
    return;
  }
  const char token = 0;
  ssize_t n;
  do {
    n = write(fds.request, &token, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) {
    return;
  }
  char answer;
  do {
    n = read(fds.done, &answer, 1);
  } while (n < 0 && errno == EINTR);
}

void OutputRelay::Close() {
  if (stream_ == nullptr) {
    return;
  }
  // Closing the write end is what lets Drain report the end of the data; joining before that would
  // wait forever. The request and done ends stay open until the thread has finished with them.
  std::fclose(std::exchange(stream_, nullptr));
  thread_.join();
  close(std::exchange(request_w_, -1));
  close(std::exchange(done_r_, -1));
}

}  // namespace pc::terminal
