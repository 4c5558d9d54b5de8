// The data tool copies the resource files into its working folder; a signal that arrives during
// the copy (a timer here, a resized terminal or a job-control signal for a user) does not make
// the copy fail.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "datatool/common.h"
#include "datatool/session.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

void Tick(int) {}

// SIGALRM every few microseconds, with a handler installed without SA_RESTART, so that a system
// call the kernel cannot finish at once ends with EINTR.
class AlarmStorm {
 public:
  AlarmStorm() {
    struct sigaction action {};
    action.sa_handler = Tick;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous_);
    itimerval every{{0, 20}, {0, 20}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~AlarmStorm() {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

TEST(DatatoolResourcesCopy, ASignalDuringTheCopyDoesNotStopIt) {
  TempDir from, to;
  // Files large enough that the kernel's copy takes many timer ticks.
  std::string bytes(16 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 >> 5);
  for (const char* name : {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"}) WriteBytes(from.path() / name, bytes);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      AlarmStorm storm;
      EXPECT_NO_THROW(datatool::CopyResources(from.path(), to.path()));
    }
    for (const char* name : {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"})
      EXPECT_TRUE(ReadBytes(to.path() / name) == bytes) << name << " is not a whole copy";
  }
}

}  // namespace
}  // namespace cv::test
