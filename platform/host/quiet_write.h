// Writes to the host's pipes and files that fail with EPIPE when the reader
// has gone, instead of raising SIGPIPE, which would end the whole program.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace pc {

// One write(2); errno as it left it.
ssize_t WriteQuietly(int fd, const std::uint8_t* data, std::size_t size);
// Every byte, resuming after partial writes and interruptions; false on failure.
bool WriteAllQuietly(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace pc
