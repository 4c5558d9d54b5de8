#pragma once
// A pseudo-terminal for the terminal front-end's tests, its master side read all the time.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace cv::test {

// A pseudo-terminal (30 x 100 cells unless told): the test holds the master side, the front-end
// (or the program) the slave.
// A reader thread empties the master side all the time: a terminal that nobody reads fills its
// buffer, and the front-end's next write would then wait for ever.
struct Pty {
  int master = -1, slave = -1;
  explicit Pty(unsigned short rows = 30, unsigned short cols = 100) {
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = cols;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    reader = std::thread([this] { ReadMaster(); });
  }
  ~Pty() {
    stop = true;
    if (reader.joinable()) reader.join();
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // What the front-end wrote since the last call. The terminal keeps the order of what is
  // written to it, so a mark written now comes out behind all of it: the wait ends with the
  // mark, however slowly the bytes travel, and fails after a few seconds without it.
  std::string Output() {
    const std::string_view mark = OutputMark;
    for (size_t done = 0; done < mark.size();) {
      ssize_t n = write(slave, mark.data() + done, mark.size() - done);
      if (n <= 0) {
        ADD_FAILURE() << "cannot write the mark to the terminal";
        return "";
      }
      done += static_cast<size_t>(n);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        size_t at = received.find(mark, taken);
        if (at != std::string::npos) {
          std::string all = received.substr(taken, at - taken);
          taken = at + mark.size();
          return all;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the terminal's output did not come through within 10 s";
        return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Everything the master side received so far (marks of Output included).
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }
  // The terminal goes away, as when its window is closed.
  void HangUp() {
    stop = true;
    if (reader.joinable()) reader.join();
    close(master);
    master = -1;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Wait until the bytes can be read on the front-end's side: a slow machine must not let a
    // sequence arrive after the front-end looked for it.
    pollfd fd{slave, POLLIN, 0};
    ASSERT_EQ(poll(&fd, 1, 10000), 1) << "typed bytes did not reach the terminal within 10 s";
  }

 private:
  // Bytes the front-end never writes (no line end, which the restored modes would change).
  static constexpr const char* OutputMark = "\x01\x02pty-output-mark\x02\x01";
  std::thread reader;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::string received;
  size_t taken = 0;

  void ReadMaster() {
    char buffer[8192];
    while (!stop) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 5) <= 0) continue;
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex);
      received.append(buffer, static_cast<size_t>(n));
    }
  }
};

}  // namespace cv::test
