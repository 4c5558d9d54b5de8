/*
 * Runs the program inside the test process, in a temporary directory, on a headless front-end fed
 * from a key script. The constructor builds the front-end, then the platform that takes it over,
 * then the program that refers to the platform. Run drives a test's body through RunUntilExit, and
 * the printer output and screen log are read back from files.
 */
#include "support/harness.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/run_until_exit.h"
#include "support/loop_guard.h"

namespace cv::test {

std::vector<ScriptKey> Keys(const std::string& script) {
  std::string error;
  auto keys = ParseKeyScript(script, error);
  if (!keys) throw std::invalid_argument("key script: " + error);
  return *keys;
}

Harness::Harness(const std::string& keys, bool copyResources)
    : Harness(HarnessOptions{keys, copyResources, VideoAdapter::Vga, PortTargets{}}) {}

Harness::Harness(const HarnessOptions& options) : chdir_(dir_.path()) {
  if (options.copyResources) resources_ = CopyResources(dir_.path());
  std::string error;
  auto frontend = HeadlessFrontend::Create(Keys(options.keys), (dir_.path() / "screen.log").string(),
                                           dir_.path().string(), error);
  if (!frontend) throw std::runtime_error(error);
  // The plain pointer is taken before ownership moves into the loop guard, so Type can still
  // append keys to the same front-end.
  frontend_ = frontend.get();
  platform_ = std::make_unique<Platform>(std::make_unique<LoopGuard>(std::move(frontend)), options.targets,
                                         options.video);
  program_ = std::make_unique<Program>(*platform_);
}

Harness::~Harness() {
  // The program's files close before the directory goes away.
  program_.reset();
  platform_.reset();
}

void Harness::Type(const std::string& keys) { frontend_->AppendKeys(Keys(keys)); }

int Harness::Run(const std::function<void(Program&)>& body) {
  // The printer is opened inside the callback, so an error from it takes the same way out as one
  // from the body.
  return RunUntilExit(*platform_, [&] {
    platform_->OpenPrinter();
    body(*program_);
  });
}

std::string Harness::PrinterBytes() const {
  std::filesystem::path path = platform_->targets.lpt1;
  if (path.is_relative()) path = dir() / path;
  // A missing file gives an empty string, the same as a file with nothing in it.
  if (!std::filesystem::exists(path)) return std::string();
  return ReadBytes(path);
}

ScreenLog Harness::Log() const {
  std::filesystem::path path = dir() / "screen.log";
  if (!std::filesystem::exists(path)) return ScreenLog{};
  return ParseScreenLog(ReadBytes(path));
}

}  // namespace cv::test
