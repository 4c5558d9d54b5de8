#include "support/harness.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/run_until_exit.h"

namespace cv::test {

namespace {

// Passes everything on to the headless front-end, and stops a run that sounds more than
// `MaxTones` tones without waiting for a key in between: such a program is going round a loop
// that no key of the script can end, and the test fails with that instead of running for ever.
class LoopGuard : public Frontend {
 public:
  static constexpr int MaxTones = 1000;
  explicit LoopGuard(std::unique_ptr<HeadlessFrontend> inner) : inner_(std::move(inner)) {}

  void WaitForKey(Platform& p) override {
    tones_ = 0;
    inner_->WaitForKey(p);
  }
  bool KeyWaiting(Platform& p) override { return inner_->KeyWaiting(p); }
  void DiscardTypeAhead(Platform& p) override { inner_->DiscardTypeAhead(p); }
  void Tone(Platform& p, int hz, int ms) override {
    if (++tones_ > MaxTones)
      throw std::runtime_error("more than " + std::to_string(MaxTones) + " tones without a key wait");
    inner_->Tone(p, hz, ms);
  }
  void Present(Platform& p) override { inner_->Present(p); }
  void Notice(Platform& p, std::string_view text) override { inner_->Notice(p, text); }
  void Feedback(Platform& p, std::string_view text) override { inner_->Feedback(p, text); }
  void Finish(Platform& p, int code) override { inner_->Finish(p, code); }
  void RestoreTerminal() override { inner_->RestoreTerminal(); }

 private:
  std::unique_ptr<HeadlessFrontend> inner_;
  int tones_ = 0;
};

}  // namespace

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
  return RunUntilExit(*platform_, [&] {
    platform_->OpenPrinter();
    body(*program_);
  });
}

std::string Harness::PrinterBytes() const {
  std::filesystem::path path = platform_->targets.lpt1;
  if (path.is_relative()) path = dir() / path;
  if (!std::filesystem::exists(path)) return std::string();
  return ReadBytes(path);
}

ScreenLog Harness::Log() const {
  std::filesystem::path path = dir() / "screen.log";
  if (!std::filesystem::exists(path)) return ScreenLog{};
  return ParseScreenLog(ReadBytes(path));
}

}  // namespace cv::test
