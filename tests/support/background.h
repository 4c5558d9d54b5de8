#pragma once
// Programs the tests start beside the one under test: a virtual display (Xvfb) and the programs
// that run on it, each ended and reaped when its object goes.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cv::test {

// A program started in the background with `environment` on top of the test's, in `folder`
// (the test's own when empty), with `displayFd` as its descriptor 3; its standard input is
// /dev/null and its output is thrown away. SIGTERM and reaped when the object goes.
class Background {
 public:
  Background(std::vector<std::string> args, const std::map<std::string, std::string>& environment, int displayFd = -1,
             const std::filesystem::path& folder = {});
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// An Xvfb server on a display number of its own choice with one screen of `screen` (for
// example "1024x768x24").
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen);
  // Empty when the server did not start (or xvfb is not installed).
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<Background> server_;
  std::string name_;
};

// The environment of the program's window front-end on `display`: SDL's X11 video and silent
// audio drivers, and in the sanitizer build no leak check (the display's own libraries, D-Bus,
// keep allocations to the end of the process, which is no leak of the program's; the window
// tests on SDL's dummy driver check the front-end's own).
std::map<std::string, std::string> WindowEnvironment(const std::string& display);

// The standard output of xdotool with `args` on `display`, given at most a minute.
std::string Xdotool(const std::string& display, const std::vector<std::string>& args);
// The first window on `display` whose name matches `pattern`, once there is one (xdotool search
// --sync); empty when none came.
std::string WindowNamed(const std::string& display, const std::string& pattern);

}  // namespace cv::test
