#pragma once
// Passes everything on to a headless front-end, and stops a run that sounds more than `MaxTones`
// tones without waiting for a key in between: such a program is going round a loop that no key
// of the script can end, and the run stops with that (std::runtime_error, which RunUntilExit
// reports as run-time error 201) instead of running for ever. Used by the test harness and by
// the fuzz targets, which count the stop as a hang.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontends/headless/headless_frontend.h"
#include "platform/machine/platform.h"

namespace cv::test {

class LoopGuard : public Frontend {
 public:
  static constexpr int MaxTones = 1000;
  static constexpr std::string_view StopText = "tones without a key wait";
  explicit LoopGuard(std::unique_ptr<HeadlessFrontend> inner) : inner_(std::move(inner)) {}
  HeadlessFrontend& headless() { return *inner_; }

  void WaitForKey(Platform& p) override {
    KeyWaitStarts();
    inner_->WaitForKey(p);
  }
  bool KeyWaiting(Platform& p) override { return inner_->KeyWaiting(p); }
  void DiscardTypeAhead(Platform& p) override { inner_->DiscardTypeAhead(p); }
  void Tone(Platform& p, int hz, int ms) override {
    if (++tones_ > MaxTones)
      throw std::runtime_error("more than " + std::to_string(MaxTones) + " " + std::string(StopText));
    inner_->Tone(p, hz, ms);
  }
  void Present(Platform& p) override { inner_->Present(p); }
  void Notice(Platform& p, std::string_view text) override { inner_->Notice(p, text); }
  void Feedback(Platform& p, std::string_view text) override { inner_->Feedback(p, text); }
  void Finish(Platform& p, int code) override { inner_->Finish(p, code); }
  void RestoreTerminal() override { inner_->RestoreTerminal(); }

 protected:
  // A front-end of its own kind that feeds the keys itself calls this at every key wait.
  void KeyWaitStarts() { tones_ = 0; }

 private:
  std::unique_ptr<HeadlessFrontend> inner_;
  int tones_ = 0;
};

}  // namespace cv::test
