// Parses the platform options, builds the Platform and the Program, and runs the program block.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frontends.h"
#include "app/run_until_exit.h"
#include "control/control.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/signals.h"
#include "program/program.h"

namespace {

int RunMain(int argc, char** argv) {
  using namespace cv;
  std::vector<std::string> args(argv + 1, argv + argc);
  FrontendOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "curvador: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    std::fputs(HelpText(ec ? "." : current.string(), InstalledDataFolder().string()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  if (!LoadVirtualDevices(options.targets, error)) {
    std::fprintf(stderr, "curvador: %s\n", error.c_str());
    return 2;
  }
  // Before a front-end starts: the window's SDL then leaves the stop signals to the program.
  CatchStopSignals();
  FrontendKind kind = ChooseFrontend(options, isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1);
  // A key script on a device or a pipe is read within the device time-out.
  SetInputTimeout(options.targets.deviceTimeout);
  std::unique_ptr<Frontend> frontend = MakeFrontend(kind, options, error);
  if (!frontend) {
    // A stop signal ended the wait for the key script: the process ends by it.
    if (const int sig = StopSignal()) EndBySignal(sig);
    std::fprintf(stderr, "curvador: %s\n", error.c_str());
    return 2;
  }
  Platform platform(std::move(frontend), options.targets, options.video);
  const int code = RunUntilExit(platform, [&platform] {
    // The printer channel is opened at start (a file is created at its first byte) and stays
    // open for the whole run.
    platform.OpenPrinter();
    auto program = std::make_unique<Program>(platform);
    RunProgram(*program);
  });
  // The run is out (files closed, ports flushed, terminal restored): a stop signal now ends the
  // process as that signal would have.
  if (const int sig = StopSignal()) EndBySignal(sig);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Memory the start needs and does not get (a run's own shortage is its run-time error).
  try {
    return RunMain(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("curvador: out of memory\n", stderr);
    return 2;
  }
}
