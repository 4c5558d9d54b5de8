/*
 * Starts helper programs in the background and ties each one's life to an object: the constructor
 * spawns the process, the destructor sends SIGTERM and waits for it. The virtual display builds on
 * this, handing its server the write end of a pipe as descriptor 3 and reading the chosen display
 * number back from the other end. The resulting name goes into DISPLAY for window programs and for
 * the xdotool calls.
 */
#include "support/background.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {

Background::Background(std::vector<std::string> args, const std::map<std::string, std::string>& environment,
                       int displayFd, const std::filesystem::path& folder) {
  // Held in a named vector because Pointers yields addresses inside these strings, which must live
  // until posix_spawnp returns.
  std::vector<std::string> environmentText = EnvironmentWith(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The duplicate does not inherit close-on-exec, so descriptor 3 survives the exec though the
  // pipe was opened with O_CLOEXEC.
  if (displayFd >= 0) posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, Pointers(args).data(),
                   Pointers(environmentText).data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Background::~Background() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

VirtualDisplay::VirtualDisplay(const std::string& screen) {
  if (!ToolPresent("Xvfb")) return;
  int display[2];
  if (pipe2(display, O_CLOEXEC) != 0) return;
  // Xvfb writes the number of the display it chose once it takes clients.
  server_ = std::make_unique<Background>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp",
                                                                  "-screen", "0", screen},
                                         std::map<std::string, std::string>{}, display[1]);
  // Closed before reading: while this process held a write end, a server that died without writing
  // would never give end of file and the loop would hang.
  close(display[1]);
  std::string number;
  char c;
  while (read(display[0], &c, 1) == 1 && c != '\n') number += c;
  close(display[0]);
  if (server_->started() && !number.empty()) name_ = ":" + number;
}

std::map<std::string, std::string> WindowEnvironment(const std::string& display) {
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  return {{"DISPLAY", display},
          {"SDL_VIDEODRIVER", "x11"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"ASAN_OPTIONS", std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0"}};
}

std::string Xdotool(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> command = {"env", "DISPLAY=" + display, "timeout", "60", "xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  std::string out;
  RunProgram(command, ".", &out);
  return out;
}

std::string WindowNamed(const std::string& display, const std::string& pattern) {
  const std::string ids = Xdotool(display, {"search", "--sync", "--name", pattern});
  // With "123\n456\n" this gives "123"; without a newline find returns npos and the whole text is
  // kept.
  return ids.substr(0, ids.find('\n'));
}

}  // namespace cv::test
