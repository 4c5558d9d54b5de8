// The virtual devices as a module: loaded only when a port target names a virtual printer or
// plotter, so that every other run maps no cairo; a program without the module, or a document
// name that cannot be used, stops at start with exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.h"
#include "support/raster.h"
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

// CUPS prints an SVG as the pages of its source text: an SVG or PNG piped to lp or lpr is
// refused at start, with the target that works; other commands, and a PDF to lp, are taken.
TEST(AppDevicesModule, AnSvgOrPngPipedToLpIsRefusedAtStartWithPdfNamed) {
  struct Case {
    std::string option;
    std::string pdf;  // what the message gives instead; empty when the target is taken
  } cases[] = {
      {"--com1=svg:|lp", "pdf:|lp"},
      {"--com2=SVG:| lp -d office", "pdf:| lp -d office"},
      {"--com1=png:|/usr/bin/lpr -P office", "pdf:|/usr/bin/lpr -P office"},
      {"--lpt1=png:|lp", "pdf:|lp"},
      {"--com1=svg:|cat >/dev/null", ""},
      {"--com1=svg:|lpq", ""},
      {"--com1=pdf:|lp", ""},
  };
  for (const Case& c : cases) {
    E2eRun run;
    if (!run.resources()) GTEST_SKIP() << "resource files not built";
    // A target that is taken starts the program, which ends before it prints or plots.
    E2eResult r = run.Run("<ESC>", {c.option});
    if (c.pdf.empty()) {
      EXPECT_EQ(r.exitCode, 0) << c.option << ": " << r.stderrText;
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << c.option;
    const std::string option = c.option.substr(0, c.option.find('='));
    EXPECT_EQ(r.stderrText.rfind("curvador: " + option + ": '" + c.option.substr(option.size() + 1) + "' ", 0), 0u)
        << r.stderrText;
    EXPECT_TRUE(Contains(r.stderrText, "give " + c.pdf + "\n")) << r.stderrText;
    EXPECT_EQ(r.stdoutText, "");
  }
}

// Plots both pages of the demo's first chart to the command `pdf:|cat > plot-$$.pdf` and returns
// the plots' files (plot-PID.pdf); `r` is the run.
std::vector<std::string> PlotBothPagesToACommand(E2eRun& run, E2eResult& r) {
  fs::copy_file(fs::path(CURVADOR_SHARE_DIR) / "demo" / "BOMBAS.CVD", run.dir() / "BOMBAS.CVD");
  r = run.Run("<ENTER>BOMBAS.CVD<ENTER><ENTER><F10><PGDN><F10><ESC><ESC><ESC>",
              {"--lpt1=/dev/null", "--com1=pdf:|cat > plot-$$.pdf"});
  std::vector<std::string> plots;
  for (const std::string& name : FolderEntries(run.dir()))
    if (name.rfind("plot-", 0) == 0) plots.push_back(name);
  return plots;
}

// The plotter takes pdf:|command as the printer does: each plot a PDF of one page.
TEST(AppDevicesModule, ThePlotterSendsEachPlotAsAPdfToACommand) {
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  E2eResult r;
  const std::vector<std::string> plots = PlotBothPagesToACommand(run, r);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  for (const std::string& name : plots) EXPECT_EQ(run.ReadFile(name).rfind("%PDF-", 0), 0u) << name;
  EXPECT_EQ(plots.size(), 2u);
  EXPECT_TRUE(Contains(r.stderrText, "curvador: plot written to |cat > plot-$$.pdf\n")) << r.stderrText;
}

TEST(AppDevicesModule, EachPlotSentToACommandIsAPdfOfOnePage) {
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  E2eResult r;
  const std::vector<std::string> plots = PlotBothPagesToACommand(run, r);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  for (const std::string& name : plots) EXPECT_EQ(PdfPageCount(run.dir() / name), 1) << name;
  EXPECT_EQ(plots.size(), 2u);
}

}  // namespace
}  // namespace cv::test
