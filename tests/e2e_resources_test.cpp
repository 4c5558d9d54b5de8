// Where the real program finds its resource files: the current folder's own copy of each file
// wins, a file it lacks comes from the installed copies (the folder CURVADOR_SHARE names, else
// share/curvador found from the program's path), and when none has it the error names every
// place looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using test::E2eResult;
using test::E2eRun;

const std::vector<std::string> ResourceNames = {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"};

using test::Contains;

// A folder holding copies of the built resource files.
void PutResources(const fs::path& folder) {
  fs::create_directories(folder);
  for (const std::string& name : ResourceNames)
    fs::copy_file(fs::path(CURVADOR_SHARE_DIR) / name, folder / name, fs::copy_options::overwrite_existing);
}

// The title screen then <ESC>: a run that loaded all three files ends with exit 0.
void ExpectCleanRun(const E2eResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
  ASSERT_FALSE(r.log.snapshots.empty());
  EXPECT_NE(r.log.snapshots.front().Row(1).find("SULENERGIA"), std::string::npos);
}

class E2eResources : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::ResourcesBuilt()) GTEST_SKIP() << "resource files not built";
  }
  test::TempDir scratch;
};

TEST_F(E2eResources, AnEmptyFolderUsesTheBuildTreesCopiesAndGetsNoneOfThem) {
  E2eRun run(false);
  ExpectCleanRun(run.Run("<ESC>", {"--lpt1=/dev/null"}));
  for (const std::string& name : ResourceNames) EXPECT_FALSE(run.FileExists(name)) << name;
}

TEST_F(E2eResources, TheEnvironmentVariableNamesTheInstalledCopies) {
  const fs::path share = scratch.path() / "elsewhere";
  PutResources(share);
  E2eRun run(false);
  run.SetEnvironment("CURVADOR_SHARE", share.string());
  ExpectCleanRun(run.Run("<ESC>", {"--lpt1=/dev/null"}));
}

// A spoiled copy of one file in the current folder stops the run with that file's error although
// a sound copy is installed: the folder's own file is the one read, file by file, and the other
// two, which the folder lacks, are found among the installed copies (the run reaches the file).
TEST_F(E2eResources, TheFoldersOwnFileWinsFileByFile) {
  struct Case {
    std::string name, spoiled;
    int code;
  };
  const std::vector<Case> cases = {{"CURVADOR.SCR", std::string(323, '\1'), 100},
                                   {"CURVADOR.HLP", std::string(2319, 'a'), 100},
                                   {"CURVADOR.CFG", "c\r\n1 2 x3 4 5\r\nc\r\n0 15\r\n", 106}};
  for (const Case& c : cases) {
    E2eRun run(false);
    run.WriteFile(c.name, c.spoiled);
    E2eResult r = run.Run("<ESC>", {"--lpt1=/dev/null"});
    EXPECT_EQ(r.exitCode, c.code) << c.name << ": " << r.stderrText;
    EXPECT_TRUE(Contains(r.stderrText, c.name)) << r.stderrText;
  }
}

TEST_F(E2eResources, AChangedSettingsFileInTheFolderIsKeptOverASpoiledInstalledOne) {
  const fs::path share = scratch.path() / "share";
  PutResources(share);
  test::WriteBytes(share / "CURVADOR.CFG", "c\r\n1 2 x3 4 5\r\nc\r\n0 15\r\n");
  E2eRun run(false);
  run.SetEnvironment("CURVADOR_SHARE", share.string());
  run.WriteFile("CURVADOR.CFG", "Cores\r\n1 2 3 4 5\r\nFundo\r\n0 15\r\n");
  ExpectCleanRun(run.Run("<ESC>", {"--lpt1=/dev/null"}));
  EXPECT_EQ(run.ReadFile("CURVADOR.CFG"), "Cores\r\n1 2 3 4 5\r\nFundo\r\n0 15\r\n");
}

TEST_F(E2eResources, NoCopyAnywhereNamesEveryPlaceLookedAt) {
  const fs::path share = scratch.path() / "empty share";
  fs::create_directories(share);
  E2eRun run(false);
  run.SetEnvironment("CURVADOR_SHARE", share.string());
  E2eResult r = run.Run("<ESC>", {"--lpt1=/dev/null"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.stderrText, "cannot open CURVADOR.SCR")) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "the current folder (" + fs::canonical(run.dir()).string() + ")")) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, share.string())) << r.stderrText;
  // The variable replaces the copies found from the program's path.
  EXPECT_FALSE(Contains(r.stderrText, CURVADOR_SHARE_DIR)) << r.stderrText;
}

// An install: the program in PREFIX/bin, the resource files in PREFIX/share/curvador.
class E2eInstalledCopy : public E2eResources {
 protected:
  void SetUp() override {
    E2eResources::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(bin());
    fs::copy_file(CURVADOR_BINARY, bin() / "curvador");
    run.UseBinary(bin() / "curvador");
  }
  fs::path bin() const { return scratch.path() / "bin"; }
  fs::path share() const { return scratch.path() / "share" / "curvador"; }
  E2eRun run{false};
};

TEST_F(E2eInstalledCopy, FindsTheResourceFilesInShareBesideBin) {
  PutResources(share());
  ExpectCleanRun(run.Run("<ESC>", {"--lpt1=/dev/null"}));
}

TEST_F(E2eInstalledCopy, WithoutThemNamesTheFolderAndBothPlacesFromTheProgram) {
  E2eResult r = run.Run("<ESC>", {"--lpt1=/dev/null"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.stderrText, "cannot open CURVADOR.SCR: not found in the current folder (")) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, (bin() / "share" / "curvador").string())) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, share().string())) << r.stderrText;
}

}  // namespace
}  // namespace cv
