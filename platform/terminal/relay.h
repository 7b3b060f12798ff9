// An output stream for curses whose bytes reach the terminal rewritten.
// Curses writes to its stream's descriptor; a pipe stands in for the terminal
// there, and a thread passes what arrives on to standard output.
#pragma once

#include <cstdio>
#include <thread>
#include <vector>

#include "platform/terminal/rewrite.h"

namespace pc::terminal {

class OutputRelay {
 public:
  // Nothing is started when the system refuses a pipe or a thread.
  explicit OutputRelay(std::vector<Replacement> replacements);
  ~OutputRelay();
  OutputRelay(const OutputRelay&) = delete;
  OutputRelay& operator=(const OutputRelay&) = delete;

  bool Running() const { return stream_ != nullptr; }
  FILE* Stream() const { return stream_; }
  // Waits until everything written to the stream so far is on the terminal.
  void Sync() const;
  // Passes the rest on and ends the thread; after curses has let go of the stream.
  void Close();

  // Sync for a signal handler: the two descriptors it needs.
  struct SyncFds {
    int request = -1;
    int done = -1;
  };
  SyncFds Fds() const { return {request_w_, done_r_}; }
  static void Sync(SyncFds fds);

 private:
  static void Pass(StreamRewriter& rewriter, int data_r, int request_r, int done_w);

  FILE* stream_ = nullptr;
  int request_w_ = -1;
  int done_r_ = -1;
  std::thread thread_;
};

}  // namespace pc::terminal
