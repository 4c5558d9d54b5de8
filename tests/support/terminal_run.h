#pragma once
// The real program's terminal front-end on a pseudo-terminal: what its screen shows, and keys
// typed into it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/e2e.h"
#include "support/pty.h"
#include "support/terminal_emulator.h"

namespace cv::test {

// What the terminal shows, fed from the pseudo-terminal's master side as it comes.
class TerminalScreen {
 public:
  explicit TerminalScreen(Pty& pty, int rows = 25, int cols = 80)
      : pty_(pty), emulator_(std::make_unique<Emulator>(rows, cols)) {}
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

inline void TypeInto(const Pty& pty, const std::string& bytes) {
  ASSERT_EQ(write(pty.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Types ENTER on the title screen and `dataFile` on the options form, each once its screen is
// shown (a new screen throws away the keys typed before it), and waits for the chart form.
inline void OpenChartOne(const Pty& pty, TerminalScreen& screen, const std::string& dataFile) {
  ASSERT_TRUE(Eventually([&] { return screen.Shows("<ENTER> - Prossegue"); })) << "no title screen";
  TypeInto(pty, "\r");
  ASSERT_TRUE(Eventually([&] { return screen.Shows("<ENTER> - Processa a Op"); })) << "no options form";
  TypeInto(pty, dataFile + "\r");
  ASSERT_TRUE(Eventually([&] { return screen.Shows("<F7> - Grava Modificacoes"); })) << "no chart form";
}

}  // namespace cv::test
