// The front-ends loaded on demand: a headless start maps no front-end module and none of their
// libraries; --frontend=terminal or window loads its module from beside the program (a build
// tree) or from the module folder (an install), and says what is wrong when there is none or it
// does not load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/background.h"
#include "support/e2e.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using test::Background;
using test::E2eResult;
using test::E2eRun;

using test::Contains;

TEST(AppFrontendModules, HeadlessStartMapsNoFrontEndModuleNorWindowSoundOrDisplayLibrary) {
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  run.SetEnvironment("LD_DEBUG", "files");
  E2eResult r = run.Run("<ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // The dynamic linker's report names every object it maps, at start and through dlopen.
  ASSERT_TRUE(Contains(r.stderrText, "file=libc.so.6")) << r.stderrText;
  for (const char* library : {"curvador-terminal", "curvador-window", "libSDL2", "libchafa", "libglib", "libX11",
                              "libxcb", "libwayland", "libpulse", "libasound", "libdbus"})
    EXPECT_FALSE(Contains(r.stderrText, std::string("file=") + library)) << library;
}

#ifdef CURVADOR_HAVE_WINDOW
// A window front-end that starts needs a display; one that is asked for a video driver SDL does
// not have gives its own error, which shows that its module was found and loaded.
constexpr const char* NoSuchVideoDriver = "curvador-no-such-driver";
#endif

TEST(AppFrontendModules, TheBuildTreeProgramLoadsItsModules) {
#ifdef CURVADOR_HAVE_TERMINAL
  {
    E2eRun run(false);
    E2eResult r = run.RunWithArgs({"--frontend=terminal"});  // standard input is /dev/null
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.stderrText, "curvador: the terminal front-end needs a terminal on standard input and output\n");
  }
#endif
#ifdef CURVADOR_HAVE_WINDOW
  {
    E2eRun run(false);
    run.SetEnvironment("SDL_VIDEODRIVER", NoSuchVideoDriver);
    E2eResult r = run.RunWithArgs({"--frontend=window"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.stderrText.rfind("curvador: the window front-end cannot open a window: ", 0), 0u) << r.stderrText;
  }
#endif
}

// A copy of the program in bin/ of a fresh folder, with what a case puts beside it or into the
// module folder of an install.
class ProgramCopy {
 public:
  ProgramCopy() {
    fs::create_directories(bin());
    fs::copy_file(CURVADOR_BINARY, bin() / "curvador");
    run.UseBinary(bin() / "curvador");
  }
  fs::path bin() const { return root.path() / "bin"; }
  fs::path moduleFolder() const { return bin() / CURVADOR_MODULE_DIR; }
  void Put(const fs::path& folder, const std::string& name, const fs::path& from) const {
    fs::create_directories(folder);
    fs::copy_file(from, folder / name);
  }

  test::TempDir root;
  E2eRun run{false};
};

TEST(AppFrontendModules, AProgramWithoutItsModulesSaysTheFrontEndIsNotAvailable) {
  ProgramCopy copy;
  for (const std::string name : {"terminal", "window"}) {
    E2eResult r = copy.run.RunWithArgs({"--frontend=" + name});
    EXPECT_EQ(r.exitCode, 2) << name;
    EXPECT_EQ(r.stderrText, "curvador: the " + name + " front-end is not available in this build\n");
  }
  E2eResult headless = copy.run.RunWithArgs({"--frontend=headless", "--help"});
  EXPECT_EQ(headless.exitCode, 0) << "the headless front-end is part of the program";
}

TEST(AppFrontendModules, AModuleThatDoesNotLoadSaysWhy) {
  ProgramCopy copy;
  test::WriteBytes(copy.bin() / "curvador-window.so", "not a shared object\n");
  E2eResult r = copy.run.RunWithArgs({"--frontend=window"});
  EXPECT_EQ(r.exitCode, 2);
  // The dynamic linker's message names the file.
  EXPECT_EQ(r.stderrText.rfind("curvador: the window front-end cannot be loaded: " +
                                   (copy.bin() / "curvador-window.so").string(),
                               0),
            0u)
      << r.stderrText;
}

#ifdef CURVADOR_HAVE_TERMINAL
TEST(AppFrontendModules, AModuleWithoutItsEntrySaysSo) {
  ProgramCopy copy;
  copy.Put(copy.bin(), "curvador-window.so", CURVADOR_TERMINAL_MODULE);
  E2eResult r = copy.run.RunWithArgs({"--frontend=window"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.stderrText, "the window front-end cannot be loaded: ")) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "has no curvador_make_window")) << r.stderrText;
}
#endif

#ifdef CURVADOR_HAVE_WINDOW
TEST(AppFrontendModules, AnInstalledProgramFindsItsModulesInTheModuleFolder) {
  ProgramCopy copy;
  copy.Put(copy.moduleFolder(), "curvador-window.so", CURVADOR_WINDOW_MODULE);
  copy.run.SetEnvironment("SDL_VIDEODRIVER", NoSuchVideoDriver);
  E2eResult r = copy.run.RunWithArgs({"--frontend=window"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText.rfind("curvador: the window front-end cannot open a window: ", 0), 0u) << r.stderrText;
}

// The whole way through the module on a real display: the window opens on the title screen, ESC
// typed into it ends the program normally.
TEST(AppFrontendModules, AWindowRunOnAVirtualDisplayEndsWithEscOnTheTitleScreen) {
  if (!test::ToolPresent("Xvfb") || !test::ToolPresent("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool (Debian xvfb, xdotool) not installed";
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  test::VirtualDisplay display("1024x768x24");
  if (display.name().empty()) GTEST_SKIP() << "Xvfb did not start";
  const std::string& name = display.name();

  // Its exit status says nothing: the key ends the program, whose window may go before xdotool
  // is done with it. Without the key the program would wait on the title screen.
  Background typist({"xdotool", "search", "--sync", "--name", "^Curvador$", "windowfocus", "--sync", "key", "Escape"},
                    {{"DISPLAY", name}});
  for (const auto& [variable, value] : test::WindowEnvironment(name)) run.SetEnvironment(variable, value);
  E2eResult r = run.RunWithArgs({"--frontend=window", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}
#endif

}  // namespace
}  // namespace cv
