// Parses the platform options, builds the Platform and the Program, and runs the program block.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frontends.h"
#include "app/run_until_exit.h"
#include "control/control.h"
#include "platform/modules.h"
#include "program/program.h"

int main(int argc, char** argv) {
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
  FrontendKind kind = ChooseFrontend(options, isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1);
  std::unique_ptr<Frontend> frontend = MakeFrontend(kind, options, error);
  if (!frontend) {
    std::fprintf(stderr, "curvador: %s\n", error.c_str());
    return 2;
  }
  Platform platform(std::move(frontend), options.targets, options.video);
  return RunUntilExit(platform, [&platform] {
    // The printer channel is opened at start (a file is created at its first byte) and stays
    // open for the whole run.
    platform.OpenPrinter();
    auto program = std::make_unique<Program>(platform);
    RunProgram(*program);
  });
}
