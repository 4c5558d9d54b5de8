// The binary's own paths: bad options, bad key scripts, help.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace cv {
namespace {

TEST(HeadlessE2e, UnknownOptionExitsWithUsage) {
  // Standard error carries both the complaint and the usage text here, so each is searched for
  // separately instead of comparing the whole output.
  test::E2eRun run(false);
  test::E2eResult r = run.RunWithArgs({"--frontend=headless", "--colour=red"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("unknown option --colour=red"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("usage: curvador"), std::string::npos) << r.stderrText;
}

TEST(HeadlessE2e, UnknownKeyNameStopsBeforeTheProgramStarts) {
  test::E2eRun run(false);
  // <ENTER> is a known name, yet it is not played: one unknown name refuses the whole script
  // before the screen log or the printer file comes into being.
  test::E2eResult r = run.Run("<ENTER><F12>");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("<F12>"), std::string::npos) << r.stderrText;
  EXPECT_TRUE(r.logText.empty()) << "no screen log: the program never ran";
  EXPECT_FALSE(run.FileExists("LPT1.PRN")) << "the printer is opened only when the program starts";
}

TEST(HeadlessE2e, HeadlessWithoutAKeyScriptExits2) {
  test::E2eRun run(false);
  test::E2eResult r = run.RunWithArgs({});  // standard input is not a terminal: headless
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("--keys"), std::string::npos) << r.stderrText;
}

TEST(HeadlessE2e, ScriptThatEndsGivesExit254AfterTheLastWaitAndTheExitSnapshot) {
  test::E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  // The file has to exist before the run, because an implementation that truncated it on opening
  // would otherwise go unnoticed.
  run.WriteFile("LPT1.PRN", "earlier printout");
  // An empty script is valid, unlike a missing one, which exits with 2. The first wait finds no
  // key, so the log holds that wait and then the exit.
  test::E2eResult r = run.Run("");
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(r.stderrText, "curvador: key script ended\n");
  EXPECT_EQ(r.log.events, (std::vector<std::string>{"wait 1", "exit 254"}));
  EXPECT_EQ(run.ReadFile("LPT1.PRN"), "earlier printout") << "the printer file is appended to, never emptied";
}

TEST(HeadlessE2e, HelpPrintsUsage) {
  test::E2eRun run(false);
  test::E2eResult r = run.RunWithArgs({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // The leading newline requires the usage to start a line of its own. Asked for, it goes to
  // standard output with code 0; after a bad option it goes to standard error with code 2.
  EXPECT_NE(r.stdoutText.find("\nusage: curvador [--frontend=terminal|window|headless]"), std::string::npos)
      << r.stdoutText;
}

}  // namespace
}  // namespace cv
