// The virtual devices as a module: loaded only when a port target names a virtual printer or
// plotter, so that every other run maps no cairo; a program without the module, or a document
// name that cannot be used, stops at start with exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

TEST(AppDevicesModule, OnlyARunWithAVirtualTargetMapsTheModuleAndCairo) {
  struct Case {
    std::vector<std::string> options;
    bool loads;
  } cases[] = {
      {{}, false},
      {{"--com1=plot-%03d.plt", "--lpt1=|cat >/dev/null"}, false},
      {{"--lpt1=out.pdf"}, true},
      {{"--com2=plot.svg"}, true},
      {{"--com1=png:|cat >/dev/null"}, true},
  };
  for (const Case& c : cases) {
    E2eRun run;
    if (!run.resources()) GTEST_SKIP() << "resource files not built";
    run.SetEnvironment("LD_DEBUG", "files");
    E2eResult r = run.Run("<ESC>", c.options);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(Contains(r.stderrText, "file=libc.so.6"));
    EXPECT_EQ(Contains(r.stderrText, "/curvador-devices.so"), c.loads) << testing::PrintToString(c.options);
    EXPECT_EQ(Contains(r.stderrText, "file=libcairo"), c.loads) << testing::PrintToString(c.options);
  }
}

TEST(AppDevicesModule, WithoutTheModuleAVirtualTargetStopsAtStart) {
  TempDir root;
  fs::create_directories(root.path() / "bin");
  fs::copy_file(CURVADOR_BINARY, root.path() / "bin" / "curvador");
  E2eRun run(false);
  run.UseBinary(root.path() / "bin" / "curvador");
  E2eResult r = run.RunWithArgs({"--frontend=headless", "--lpt1=out.pdf"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText, "curvador: the virtual printer for --lpt1=out.pdf is not available in this build\n");
  r = run.RunWithArgs({"--frontend=headless", "--com2=pdf:|lp"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText, "curvador: the virtual plotter for --com2=pdf:|lp is not available in this build\n");
  // Raw targets need no module.
  r = run.RunWithArgs({"--frontend=headless", "--com1=plot-%03d.plt", "--help"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}

TEST(AppDevicesModule, ADocumentNameThatCannotBeUsedStopsAtStart) {
  E2eRun run(false);
  E2eResult r = run.RunWithArgs({"--frontend=headless", "--com1=plot%x.svg"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText.rfind("curvador: --com1: document name 'plot%x.svg': ", 0), 0u) << r.stderrText;
}

}  // namespace
}  // namespace cv::test
