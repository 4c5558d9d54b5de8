// A run started as the desktop entry starts it (--desktop): it works in ~/Curvador, made on the
// first start with the installed demo copied in and never overwritten, prints and plots on the
// virtual printer and plotter there, and says so in its feedback line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

// The installed demo serves both as input and as reference: its key script drives the runs, and
// its bytes are what the copies are compared with.
const fs::path Demo = fs::path(CURVADOR_SHARE_DIR) / "demo";
constexpr const char* Started = "curvador: working in ~/Curvador: F9 prints to printout.pdf, F10 plots to plot.svg\n";

// HOME points into the run's own temporary folder, so no test touches the real ~/Curvador of
// whoever runs it.
class E2eDesktop : public testing::Test {
 protected:
  void SetUp() override {
    // Only the home folder is made here; Curvador inside it is left out, so that a test sees a
    // first start unless it puts something at that name itself.
    fs::create_directory(home);
    run.SetEnvironment("HOME", home.string());
  }
  // Must stay declared before home and folder: members are initialized in declaration order, and
  // both paths are built from run.dir().
  E2eRun run{false};
  const fs::path home = run.dir() / "home";
  const fs::path folder = home / "Curvador";
};

TEST_F(E2eDesktop, TheFirstStartMakesTheFolderWithTheDemoAndPrintsAndPlotsThere) {
  E2eResult r = run.Run(ReadBytes(Demo / "first-run.keys"), {"--desktop"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // Compared whole, so an extra message, a missing one or another order fails too.
  EXPECT_EQ(r.stderrText,
            std::string(Started) + "curvador: printed page 1 to printout.pdf\ncurvador: plot written to plot.svg\n");
  for (const char* name : {"BOMBAS.TXT", "BOMBAS.CVD", "TROCADOR.TXT", "TROCADOR.CVD", "README.txt", "first-run.keys"})
    EXPECT_EQ(ReadBytes(folder / name), ReadBytes(Demo / name)) << name;
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(ReadBytes(folder / "printout.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(Contains(ReadBytes(folder / "plot.svg"), "<svg"));
  // Nothing is written where the program was started, and no raw printer file anywhere.
  EXPECT_EQ(FolderEntries(run.dir()), std::set<std::string>{"home"});
  EXPECT_FALSE(fs::exists(folder / "LPT1.PRN"));
}

TEST_F(E2eDesktop, TheFirstStartsPrintoutIsOnePage) {
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  E2eResult r = run.Run(ReadBytes(Demo / "first-run.keys"), {"--desktop"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(PdfPageCount(folder / "printout.pdf"), 1);
}

TEST_F(E2eDesktop, AFolderThatIsThereIsKeptAsItIs) {
  fs::create_directory(folder);
  // The name is one of the demo's but the content is not, so a demo copied over it would show.
  WriteBytes(folder / "BOMBAS.TXT", "1 0\r\nMINHA CURVA\r\n0 1\r\n1 2\r\n");
  WriteBytes(folder / "printout.pdf", "an earlier printout");
  E2eResult r = run.Run("<ESC>", {"--desktop"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, Started);
  EXPECT_EQ(ReadBytes(folder / "BOMBAS.TXT"), "1 0\r\nMINHA CURVA\r\n0 1\r\n1 2\r\n");
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"BOMBAS.TXT", "printout.pdf"}))
      << "the demo is copied only into a new folder";

  // A later printout takes the next free name.
  fs::copy_file(Demo / "BOMBAS.CVD", folder / "BOMBAS.CVD");
  r = run.Run(ReadBytes(Demo / "first-run.keys"), {"--desktop"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(ReadBytes(folder / "printout.pdf"), "an earlier printout");
  EXPECT_TRUE(fs::exists(folder / "printout-001.pdf"));
  EXPECT_TRUE(fs::exists(folder / "plot.svg"));
}

TEST_F(E2eDesktop, TargetsOnTheCommandLineAndARelativeKeyScriptStandAsGiven) {
  // The script lies where the program is started, not in ~/Curvador, so the run succeeds only if
  // the relative name is resolved against the starting folder.
  run.WriteFile("start.keys", ReadBytes(Demo / "first-run.keys"));
  E2eResult r = run.RunWithArgs({"--frontend=headless", "--keys=start.keys", "--desktop", "--com1=plot-%03d.plt"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The feedback line repeats the target as typed; the number is filled in when a plot is written,
  // the first giving plot-001.plt.
  EXPECT_TRUE(Contains(r.stderrText,
                       "curvador: working in ~/Curvador: F9 prints to printout.pdf, F10 plots to plot-%03d.plt\n"))
      << r.stderrText;
  EXPECT_TRUE(fs::exists(folder / "printout.pdf"));
  EXPECT_TRUE(fs::exists(folder / "plot-001.plt"));
  EXPECT_FALSE(fs::exists(folder / "plot.svg"));
}

TEST_F(E2eDesktop, AHomeFolderThatCannotHoldTheFolderStopsAtStart) {
  // A plain file takes the folder's name, so the folder cannot be made; the run must end with exit
  // 2 and leave that file's bytes alone.
  WriteBytes(folder, "not a folder");
  E2eResult r = run.Run("<ESC>", {"--desktop"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.stderrText, "curvador: --desktop: ")) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, folder.string())) << r.stderrText;
  EXPECT_EQ(ReadBytes(folder), "not a folder");
}

}  // namespace
}  // namespace cv::test
