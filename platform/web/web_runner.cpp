// The program runner in the browser: the page's arguments, power-on, the
// browser front end, the program's run and its end. The program's files are
// in the browser's storage, mounted by storage.js before the program starts.
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/bios/shellhost.h"
#include "platform/devices/printer_port.h"
#include "platform/dos/data.h"
#include "platform/host/console_out.h"
#include "platform/host/run_status.h"
#include "platform/host/wheel.h"
#include "platform/program.h"
#include "platform/program/command_line.h"
#include "platform/web/download_printer.h"
#include "platform/web/page.h"
#include "platform/web/web_front_end.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Where storage.js keeps the browser's storage, and where the site's data
// files for the game are.
constexpr const char* kStorageRoot = "/home/web";
constexpr const char* kSiteData = "/data";

int Finish(int status) {
  web::PageSaveStorage();
  web::PageEnded(status);
  return status;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, ProgramMain main) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  std::string error;
  auto line = ParseCommandLine(args, info, error);
  if (!line) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(info.name.size()), info.name.data(),
                 error.c_str());
    return Finish(kExitUsage);
  }
  SetOptions(std::move(line->options));
  const fs::path home = fs::path(kStorageRoot) / info.name;
  std::error_code ec;
  fs::create_directories(home, ec);
  if (!ec) fs::current_path(home, ec);
  if (ec) {
    std::fprintf(stderr, "cannot use %s: %s\n", home.c_str(), ec.message().c_str());
    return Finish(kExitHostFailure);
  }

  Config config;
  config.time = TimeMode::Real;
  config.seconds_of_day = Options().clock.value_or(HostSecondsOfDay());
  Reset(config);
  SetConsoleDrain(FlushConsole);
  InstallShellStandIn(home.string());
  ResetWheel();
  Wheel().scrolls = info.wheel_scrolls;
  web::DownloadPrinter printer;
  ConnectPrinter(info.prints ? &printer : nullptr);
  if (!info.data_directory.empty()) dos::SetDataDirectory(kSiteData);
  dos::SetStateDirectory((fs::path(kStorageRoot) / ".state" / info.name).string());

  auto front_end = std::make_unique<web::WebFrontEnd>();
  SetFrontEnd(front_end.get());
  int status = 0;
  try {
    status = main(Options().arguments);
  } catch (const ProgramExit& exit) {
    status = exit.code;
  }
  SetFrontEnd(nullptr);
  front_end.reset();
  const ConsoleEnd ended = EndConsole();
  if (!ended.output_ok && status == 0) status = kExitHostFailure;
  EndPrintJob();
  SyncShellBlock();
  ConnectPrinter(nullptr);
  return Finish(status);
}

}  // namespace pc
