#pragma once
// What a terminal on a pseudo-terminal shows, fed into an emulator from the master side as it
// comes, for the end-to-end runs of the terminal front-end.

#include <memory>
#include <string>

#include "support/pty.h"
#include "support/terminal_emulator.h"

namespace cv::test {

class TerminalScreen {
 public:
  TerminalScreen(Pty& pty, int rows, int cols) : pty_(pty), emulator_(std::make_unique<Emulator>(rows, cols)) {}
  // Whether a row of the screen holds `text` (characters beyond ASCII read as "?").
  bool Shows(const std::string& text) {
    const std::string received = pty_.Received();
    emulator_->Feed(received.substr(fed_));
    fed_ = received.size();
    for (int row = 1; row <= emulator_->rows(); ++row) {
      std::string line;
      for (int col = 1; col <= emulator_->cols(); ++col) {
        const char32_t c = emulator_->CharAt(row, col);
        line += c < 0x80 ? static_cast<char>(c) : '?';
      }
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The terminal took a new size: what it shows from now on is what comes after.
  void Resized(int rows, int cols) {
    emulator_ = std::make_unique<Emulator>(rows, cols);
    fed_ = pty_.Received().size();
  }

 private:
  using Emulator = terminal::testing::Emulator;
  Pty& pty_;
  std::unique_ptr<Emulator> emulator_;
  size_t fed_ = 0;
};

}  // namespace cv::test
