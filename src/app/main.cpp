// Parses the platform options, builds the Platform and the Program, and runs the program block.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_folder.h"
#include "app/frontends.h"
#include "app/run_until_exit.h"
#include "control/control.h"
#include "platform/system/device_files.h"
#include "platform/system/folder_lock.h"
#include "platform/files/files.h"
#include "platform/system/modules.h"
#include "platform/ports/port_targets.h"
#include "platform/system/signals.h"
#include "program/program.h"

namespace {

// What runs that were killed left in the folders this run writes: the current folder and those
// of the documents its ports write.
void RemoveLeftoversOfEndedRuns(const cv::PortTargets& targets) {
  cv::RemoveLeftovers(".");
  for (const std::string& target : {targets.lpt1, targets.com1, targets.com2}) {
    const cv::PortTarget port = cv::ParsePortTarget(target);
    if (port.kind == cv::PortTarget::Kind::Documents && !cv::DocumentNames::Problem(port.name))
      cv::RemoveLeftovers(cv::DocumentNames(port.name).Folder());
  }
}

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
    const std::filesystem::path data = InstalledDataFolder();
    const std::filesystem::path readme = (data / ".." / "doc" / "curvador" / "README.md").lexically_normal();
    std::fputs(HelpText(ec ? "." : current.string(), data.string(), readme.string()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  const std::filesystem::path desktopFolder = options.desktop ? DesktopFolder() : std::filesystem::path();
  if (options.desktop && !EnterDesktopFolder(desktopFolder, InstalledDataFolder() / "demo", options, error)) {
    std::fprintf(stderr, "curvador: %s\n", error.c_str());
    return 2;
  }
  FolderLock folderLock;
  if (auto held = folderLock.TakeCurrentFolder()) {
    std::fprintf(stderr, "curvador: %s\n", held->c_str());
    return 2;
  }
  RemoveLeftoversOfEndedRuns(options.targets);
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
  platform.textEncoding = options.textEncoding;
  if (options.desktop) platform.Feedback(DesktopFeedback(desktopFolder, platform.targets));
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
