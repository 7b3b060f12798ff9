/*
 * Chooses a directory for screenshots and writes a frame there as two PNG files, one scaled to the
 * monitor's shape and one untouched. The choice asks an external tool through a pipe and falls
 * back step by step when the answer is no use. Saving takes the directory as given: it finds a
 * free name, scales the frame in memory and then writes both files.
 */
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/host/png_writer.h"

// POSIX leaves this declaration to the program; the spawned tool gets the same environment through
// it.
extern char** environ;

namespace pc::sdl {
namespace {

namespace fs = std::filesystem;

constexpr int kShotWidthFactor = 2;

bool IsDirectory(const fs::path& path) {
  // The error_code form turns a failed lookup into false instead of an exception.
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// What `xdg-user-dir PICTURES` prints, without its line end; empty when it
// is not there or fails.
std::string AskXdgUserDir() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::array<char*, 3> argv{const_cast<char*>("xdg-user-dir"), const_cast<char*>("PICTURES"),
                            nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xdg-user-dir", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before the loop, or read would never see the end of the
  // output and would block.
  close(pipe_fds[1]);
  std::string out;
  if (spawned == 0) {
    std::array<char, 512> buffer{};
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], buffer.data(), buffer.size())) > 0 && out.size() < 4096) {
      out.append(buffer.data(), static_cast<std::size_t>(got));
    }
  }
  // Closed before waitpid: a tool still writing past the limit then fails on the broken pipe
  // instead of blocking, with the parent waiting for it.
  close(pipe_fds[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

fs::path PicturesDirectory(const fs::path& fallback) {
  const char* home = std::getenv("HOME");
  const fs::path home_dir = home != nullptr ? fs::path(home) : fs::path();
  // Without a Pictures entry of its own the tool answers the home directory.
  const fs::path xdg = AskXdgUserDir();
  // An empty answer, as after any failure, is not absolute and so falls through to the next
  // choice.
  if (xdg.is_absolute() && xdg.lexically_normal() != home_dir.lexically_normal() &&
      IsDirectory(xdg)) {
    return xdg;
  }
  if (!home_dir.empty() && IsDirectory(home_dir / "Pictures")) return home_dir / "Pictures";
  return fallback;
}

Frame ScaleSharp(const Frame& frame, int width, int height) {
  Frame out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  if (frame.width <= 0 || frame.height <= 0) return out;
  const std::vector<ScaleStep> xs = SharpScale(frame.width, width);
  const std::vector<ScaleStep> ys = SharpScale(frame.height, height);
  const auto at = [&frame](int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
  };
  // The step's pixel and the next one, blended; the next only where it counts.
  const auto across = [&](const ScaleStep& tx, int y) {
    // On the last column, from + 1 would be the next row's first pixel or lie past the end.
    return tx.weight == 0 ? at(tx.from, y) : Blend(at(tx.from, y), at(tx.from + 1, y), tx.weight);
  };
  for (int y = 0; y < height; ++y) {
    const ScaleStep& ty = ys[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const ScaleStep& tx = xs[static_cast<std::size_t>(x)];
      const std::uint32_t top = across(tx, ty.from);
      // Blends across first, then down: with weights 128 and 64 the lower right pixel counts 1/2 *
      // 1/4 = 1/8.
      out.pixels[static_cast<std::size_t>(y * width + x)] =
          ty.weight == 0 ? top : Blend(top, across(tx, ty.from + 1), ty.weight);
    }
  }
  return out;
}

std::optional<fs::path> SaveScreenshot(const fs::path& directory, std::string_view program,
                                       const Frame& frame, Aspect aspect) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  // Two shots in one second get a number rather than overwrite each other.
  std::string base = std::string(program) + "-" + stamp.data();
  std::error_code ec;
  // The first shot has no number, the next gets "-2"; a lookup error counts as not existing and
  // ends the search.
  for (int n = 2; fs::exists(directory / (base + ".png"), ec); ++n) {
    base = std::string(program) + "-" + stamp.data() + "-" + std::to_string(n);
  }
  const int width = frame.width * kShotWidthFactor;
  // Multiplied before dividing, as 480 / 640 alone would be 0: a 640-wide frame gives 1280 * 480 /
  // 640 = 960 rows.
  const int height = width * aspect.height / aspect.width;
  const fs::path seen = directory / (base + ".png");
  // The raw frame is tried only after the first file succeeds, so nullopt can still leave that one
  // on disk.
  if (!WritePng(seen.string(), ScaleSharp(frame, width, height)) ||
      !WritePng((directory / (base + "-raw.png")).string(), frame)) {
    return std::nullopt;
  }
  return seen;
}

}  // namespace pc::sdl
