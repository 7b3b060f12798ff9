/*
 * Holds SIGPIPE back on the calling thread around a write, so that a vanished reader shows as an
 * error return; the second function repeats the first until no byte is left.
 */
#include "platform/host/quiet_write.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace pc {

ssize_t WriteQuietly(int fd, const std::uint8_t* data, std::size_t size) {
  sigset_t pipe_signal, previous, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, data, size);
  const int write_errno = errno;
  // Takes the signal this write raised before the mask is restored, which would deliver it. One
  // pending beforehand is not ours and stays.
  if (n < 0 && write_errno == EPIPE && !was_pending) {
    const timespec now{};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = write_errno;
  return n;
}

bool WriteAllQuietly(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = WriteQuietly(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace pc
