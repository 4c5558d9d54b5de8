// The folder of the graphics log: created when it is missing, refused at start (exit 2) when it
// cannot be made or written into, so that no run reports at its end pictures it could not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/control_files.h"
#include "frontends/headless/headless_frontend.h"
#include "support/e2e.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;
using test::E2eResult;
using test::E2eRun;

using test::Contains;

TEST(HeadlessGraphicsLogFolder, AMissingFolderIsCreatedWithTheFoldersAboveIt) {
  test::TempDir dir;
  const fs::path folder = dir.path() / "runs" / "today" / "pictures";
  std::string error;
  auto frontend = HeadlessFrontend::Create({}, "", folder.string(), error);
  ASSERT_TRUE(frontend) << error;
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(HeadlessGraphicsLogFolder, AFolderThatCannotBeMadeIsRefusedBeforeTheScreenLogIsCreated) {
  test::TempDir dir;
  test::WriteBytes(dir.path() / "plain-file", "x");
  const fs::path folder = dir.path() / "plain-file" / "pictures";
  const fs::path log = dir.path() / "screen.log";
  std::string error;
  EXPECT_FALSE(HeadlessFrontend::Create({}, log.string(), folder.string(), error));
  EXPECT_TRUE(Contains(error, "cannot create the graphics log folder " + folder.string())) << error;
  EXPECT_FALSE(fs::exists(log));
}

TEST(HeadlessGraphicsLogFolder, AFolderThatCannotBeWrittenIntoIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  test::TempDir dir;
  const fs::path folder = dir.path() / "read-only";
  fs::create_directory(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  std::string error;
  EXPECT_FALSE(HeadlessFrontend::Create({}, "", folder.string(), error));
  EXPECT_TRUE(Contains(error, "cannot write into the graphics log folder " + folder.string())) << error;
  chmod(folder.c_str(), 0755);
}

std::string OneChartFile() {
  tf::ChartSpec c;
  c.curves = {{1.0f, 3.0f, 2.0f}};
  c.low = {0.0f};
  c.high = {4.0f};
  c.letters1 = "A    ";
  c.letters2 = "     ";
  return tf::CurveDataFile({0.0f, 1.0f, 2.0f}, {c});
}

TEST(HeadlessGraphicsLogFolder, TheProgramWritesEveryPictureIntoAFolderThatWasMissing) {
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  run.WriteFile("DADOS.CVD", OneChartFile());
  const fs::path folder = run.dir().parent_path() / "new" / "pictures";
  // Title screen, options form, chart form, the preview of page 1, then back out.
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ENTER><ESC><ESC><ESC>", {"--graphics-log=" + folder.string()});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(Contains(r.stderrText, "cannot write")) << r.stderrText;
  int pictures = 0;
  for (const auto& s : r.log.snapshots) {
    if (!s.graphics) continue;
    ++pictures;
    EXPECT_TRUE(fs::exists(folder / s.image)) << s.image;
  }
  EXPECT_EQ(pictures, 1);
}

TEST(HeadlessGraphicsLogFolder, TheProgramDoesNotStartWhenTheFolderCannotBeMade) {
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  const fs::path blocker = run.dir().parent_path() / "blocker";
  test::WriteBytes(blocker, "x");
  E2eResult r = run.Run("<ESC>", {"--graphics-log=" + (blocker / "pictures").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText.rfind("curvador: cannot create the graphics log folder " + (blocker / "pictures").string(), 0),
            0u)
      << r.stderrText;
  EXPECT_TRUE(r.logText.empty());
  // The program never ran: the printer file it opens at start is not there.
  EXPECT_FALSE(run.FileExists("LPT1.PRN"));
}

}  // namespace
}  // namespace cv
