// What killed runs leave: replacement files (NAME.tmp-PID-XXXXXX), the hidden copies of a
// document being written (.NAME.PID-N.tmp) and curvador-data's working folders
// (.curvador-data-PID-XXXXXX) carry the process id. At start the program, curvador-data and
// curvador-print remove those of ended processes from the folders they write; those of running
// processes and every other file stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "support/datatool_support.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

struct Leftovers {
  std::set<std::string> ended, kept;
};

// Puts into `folder` leftovers of an ended process, of a running one (this test) and files that
// only look like them.
Leftovers PutLeftovers(const fs::path& folder) {
  const std::string dead = std::to_string(EndedProcess()), live = std::to_string(::getpid());
  Leftovers l;
  l.ended = {"BOMBAS.CVD.tmp-" + dead + "-AbC123", ".out.pdf." + dead + "-1.tmp", ".curvador-data-" + dead + "-Xy9Z8w"};
  l.kept = {"BOMBAS.CVD.tmp-" + live + "-AbC123", ".out.pdf." + live + "-2.tmp", ".curvador-data-" + live + "-Xy9Z8w",
            // Without a process id, as earlier versions named them; a name cut short; others.
            "BOMBAS.CVD.tmp-AbC123", "NOTAS.tmp-" + dead + "-AbC12", "relatorio.tmp", ".oculto.tmp",
            "plot-" + dead + "-1.tmp"};
  for (const std::string& name : l.ended) {
    if (name.starts_with(".curvador-data-")) {
      fs::create_directory(folder / name);
      WriteBytes(folder / name / "IMPORT.CVD", std::string(6144, 'x'));
    } else {
      WriteBytes(folder / name, std::string(6144, 'x'));
    }
  }
  for (const std::string& name : l.kept) {
    if (name.starts_with(".curvador-data-"))
      fs::create_directory(folder / name);
    else
      WriteBytes(folder / name, "kept");
  }
  return l;
}

// The folder holds every kept name and none of the ended ones.
void ExpectCleared(const fs::path& folder, const Leftovers& l) {
  const std::set<std::string> entries = FolderEntries(folder);
  for (const std::string& name : l.ended) EXPECT_FALSE(entries.contains(name)) << name << " in " << folder;
  for (const std::string& name : l.kept) EXPECT_TRUE(entries.contains(name)) << name << " gone from " << folder;
}

TEST(E2eLeftovers, TheProgramRemovesThoseOfEndedRunsFromItsFolderAndItsDocumentsFolder) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  fs::create_directory(run.dir() / "docs");
  const Leftovers here = PutLeftovers(run.dir()), docs = PutLeftovers(run.dir() / "docs");
  E2eResult r = run.Run("<ESC>", {"--lpt1=docs/out.pdf"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  ExpectCleared(run.dir(), here);
  ExpectCleared(run.dir() / "docs", docs);
}

TEST(E2eLeftovers, TheDataToolRemovesThoseOfEndedRunsFromItsOutputsFolder) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.TXT", "2 0\nA\nB\n0 1 2\n1 3 4\n");
  fs::create_directory(run.dir() / "out");
  const Leftovers out = PutLeftovers(run.dir() / "out");
  ToolResult t = RunDataTool({"import", "DADOS.TXT", "out/NOVO.CVD"}, run.dir());
  EXPECT_EQ(t.exitCode, 0) << t.err;
  ExpectCleared(run.dir() / "out", out);
}

TEST(E2eLeftovers, ThePrintToolRemovesThoseOfEndedRunsFromItsOutputsFolder) {
  E2eRun run(false);
  run.WriteFile("LPT1.PRN", "\x1b@CURVADOR\r\n\f");
  fs::create_directory(run.dir() / "pages");
  const Leftovers pages = PutLeftovers(run.dir() / "pages");
  std::string out;
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "pages/page.pdf"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "pages/page.pdf\n");
  ExpectCleared(run.dir() / "pages", pages);
}

// A replacement in the making carries this process's id, so that a later run can tell it.
TEST(E2eLeftovers, AReplacementCarriesTheProcessId) {
  TempDir dir;
  RecordFile f;
  ASSERT_EQ(f.TryCreateReplacement((dir.path() / "DATA.BIN").string(), 4), 0);
  const std::set<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 1u);
  const std::string name = *entries.begin();
  const std::string start = "DATA.BIN.tmp-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(name.substr(0, start.size()), start);
  EXPECT_EQ(name.size(), start.size() + 6);
  f.Discard();
}

}  // namespace
}  // namespace cv::test
