// The window front-end where no display answers: SDL's drivers that show nothing are taken only
// when SDL_VIDEODRIVER names them, so a window never runs unseen; the program says so, exit 2.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontends/window/window_frontend.h"
#include "support/e2e.h"

namespace cv::window {
namespace {

using test::Contains;

// Takes the variables out of the environment, or sets them, for the object's lifetime.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowDisplay, WithoutADisplayNoWindowOpensOnADriverThatShowsNothing) {
  ScopedEnvironment environment({{"DISPLAY", std::nullopt},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", std::nullopt},
                                 {"SDL_AUDIODRIVER", "dummy"}});
  std::string error;
  auto made = WindowFrontend::Create(true, error);
  if (made) {
    // A machine whose console SDL can drive (KMSDRM) has a display after all.
    const std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
    EXPECT_NE(driver, "evdev");
    return;
  }
  EXPECT_EQ(error.rfind("the window front-end cannot open a window: no display", 0), 0u) << error;
}

TEST(WindowDisplay, ADriverThatShowsNothingIsTakenWhenSdlVideoDriverNamesIt) {
  for (const char* asked : {"offscreen", "dummy", "x11,offscreen", "OFFSCREEN"}) {
    ScopedEnvironment environment({{"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", asked},
                                   {"SDL_AUDIODRIVER", "dummy"}});
    std::string error;
    auto made = WindowFrontend::Create(true, error);
    EXPECT_TRUE(made) << asked << ": " << error;
  }
}

TEST(WindowDisplay, TheProgramWithoutADisplaySaysSoAndEndsWithExitCode2) {
  ScopedEnvironment environment({{"DISPLAY", std::nullopt},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", std::nullopt},
                                 {"SDL_AUDIODRIVER", "dummy"}});
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev")
      GTEST_SKIP() << "this machine has a display SDL can drive: " << driver;
  }
  test::E2eRun run;
  test::E2eResult r = run.RunWithArgs({"--frontend=window"});
  EXPECT_EQ(r.exitCode, 2);
  // The display libraries SDL tries may say something of their own first.
  EXPECT_TRUE(Contains(r.stderrText, "curvador: the window front-end cannot open a window: no display"))
      << r.stderrText;
  EXPECT_FALSE(run.FileExists("LPT1.PRN"));
}

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
