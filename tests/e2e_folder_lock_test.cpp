// One program works in a folder at a time: a second one started in a folder that a run holds
// ends at once with exit 2 and a message naming the folder and the process that holds it, and
// the first run's outputs are whole; the kernel lets the folder go when the holder is killed;
// curvador-data, whose runs of the program are in folders of their own, works beside a run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/datatool_support.h"
#include "support/e2e.h"
#include "support/small_inputs.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
using testfiles::PrintTo;

struct LockJob {
  const char* name;
  std::string keys;
  const char* output;  // the file the job writes
};

const LockJob LockJobs[] = {
    {"Preview", "<ENTER>DADOS.CVD<ENTER><ENTER><ESC><ESC><ESC>", nullptr},
    {"Print", "<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ESC><ESC>", "LPT1.PRN"},
    {"Convert", "<F5>DADOS.TXT<DOWN>NOVO.CVD<DOWN>S<ENTER><ESC>", "NOVO.CVD"},
};

void PutInputs(const E2eRun& run) {
  run.WriteFile("DADOS.CVD", TwoCurveChartFile());
  run.WriteFile("DADOS.TXT", TwoCurveText);
}

// A run whose key script comes through a named pipe: it holds its folder from its start until
// the test sends the keys.
class HeldRun {
 public:
  HeldRun() {
    EXPECT_TRUE(run.resources());
    PutInputs(run);
    EXPECT_EQ(::mkfifo(fifo().c_str(), 0644), 0);
  }
  ~HeldRun() {
    if (fd_ >= 0) ::close(fd_);
  }
  fs::path fifo() const { return pipeDir_.path() / "keys"; }
  // Starts the program and returns once it reads its key script, after it took the folder.
  void Start() {
    process_.emplace(run.StartWithArgs({"--frontend=headless", "--keys=" + fifo().string(),
                                        "--screen-log=" + run.screenLog().string(),
                                        "--graphics-log=" + run.imageDir().string()}));
    ASSERT_TRUE(Eventually([&] { return (fd_ = ::open(fifo().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
                           std::chrono::seconds(20)))
        << "the program did not open its key script";
    ::fcntl(fd_, F_SETFL, 0);
  }
  E2eResult Finish(const std::string& keys) {
    EXPECT_EQ(::write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ::close(fd_);
    fd_ = -1;
    return process_->Finish();
  }
  E2eProcess& process() { return *process_; }
  std::string HeldMessage() const {
    return "curvador: the folder " + fs::canonical(run.dir()).string() +
           " is in use by another run of the program (process " + std::to_string(process_->pid()) +
           "); one program works in a folder at a time\n";
  }

  E2eRun run;

 private:
  TempDir pipeDir_;
  std::optional<E2eProcess> process_;
  int fd_ = -1;
};

class E2eFolderLock : public ::testing::TestWithParam<LockJob> {};

TEST_P(E2eFolderLock, ASecondProgramInTheFolderEndsAtStartAndTheFirstsOutputsAreWhole) {
  const LockJob& job = GetParam();
  // What the job gives alone.
  E2eRun alone;
  ASSERT_TRUE(alone.resources());
  PutInputs(alone);
  E2eResult reference = alone.Run(job.keys);
  ASSERT_EQ(reference.exitCode, 0) << reference.stderrText;

  HeldRun first;
  ASSERT_NO_FATAL_FAILURE(first.Start());
  const auto before = FolderEntries(first.run.dir());
  E2eRun second;
  second.WorkIn(first.run.dir());
  E2eResult refused = second.Run(job.keys);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.stderrText, first.HeldMessage());
  EXPECT_EQ(refused.logText, "");  // it never started
  EXPECT_EQ(FolderEntries(first.run.dir()), before);

  E2eResult held = first.Finish(job.keys);
  EXPECT_EQ(held.exitCode, 0) << held.stderrText;
  EXPECT_EQ(held.logText, reference.logText);
  if (job.output) {
    EXPECT_TRUE(first.run.ReadFile(job.output) == alone.ReadFile(job.output)) << job.output;
  }
  EXPECT_EQ(FolderEntries(first.run.dir()), FolderEntries(alone.dir()));
}

INSTANTIATE_TEST_SUITE_P(Jobs, E2eFolderLock, ::testing::ValuesIn(LockJobs), testfiles::CaseName<LockJob>);

TEST(E2eFolderLock, AKilledHolderLetsTheFolderGo) {
  HeldRun first;
  ASSERT_NO_FATAL_FAILURE(first.Start());
  first.process().Signal(SIGKILL);
  EXPECT_EQ(first.process().Finish().signal, SIGKILL);
  E2eRun next;
  next.WorkIn(first.run.dir());
  E2eResult r = next.Run(LockJobs[1].keys);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(first.run.FileExists("LPT1.PRN"));
}

// Programs started together: each either runs whole or ends at start, and the printer file holds
// one whole printout for each run that ran.
TEST(E2eFolderLock, ProgramsStartedTogetherEitherRunWholeOrEndAtStart) {
  const std::string keys = LockJobs[1].keys;
  E2eRun alone;
  ASSERT_TRUE(alone.resources());
  PutInputs(alone);
  ASSERT_EQ(alone.Run(keys).exitCode, 0);
  const std::string printout = alone.ReadFile("LPT1.PRN");

  E2eRun shared;
  PutInputs(shared);
  std::vector<std::unique_ptr<E2eRun>> runs;
  int ran = 0;
  for (int round = 0; round < 5; ++round) {
    std::vector<E2eProcess> processes;
    for (int k = 0; k < 3; ++k) {
      runs.push_back(std::make_unique<E2eRun>(false));
      runs.back()->WorkIn(shared.dir());
      processes.push_back(runs.back()->Start(keys));
    }
    for (E2eProcess& p : processes) {
      E2eResult r = p.Finish();
      if (r.exitCode == 0) {
        ++ran;
        continue;
      }
      EXPECT_EQ(r.exitCode, 2) << r.stderrText;
      // The holder may be gone by the time it is looked up: then no process is named.
      EXPECT_TRUE(Contains(r.stderrText, "is in use by another run of the program")) << r.stderrText;
    }
  }
  EXPECT_GE(ran, 5);
  std::string expected;
  for (int k = 0; k < ran; ++k) expected += printout;
  EXPECT_TRUE(shared.ReadFile("LPT1.PRN") == expected) << ran << " runs";
  EXPECT_FALSE(shared.FileExists("CURVADOR.WRK"));
}

// curvador-data runs the program in a working folder of its own, so a run in the user's folder
// does not stop it, and it leaves no work file there.
TEST(E2eFolderLock, TheDataToolWorksBesideARun) {
  HeldRun first;
  ASSERT_NO_FATAL_FAILURE(first.Start());
  const fs::path dir = first.run.dir();
  ToolResult render = RunDataTool({"render", "DADOS.CVD", "--chart", "1", "-o", "page.png"}, dir);
  EXPECT_EQ(render.exitCode, 0) << render.err;
  ToolResult import = RunDataTool({"import", "DADOS.TXT", "NOVO.CVD"}, dir);
  EXPECT_EQ(import.exitCode, 0) << import.err;
  EXPECT_FALSE(first.run.FileExists("CURVADOR.WRK"));
  E2eResult held = first.Finish(LockJobs[0].keys);
  EXPECT_EQ(held.exitCode, 0) << held.stderrText;
}

}  // namespace
}  // namespace cv::test
