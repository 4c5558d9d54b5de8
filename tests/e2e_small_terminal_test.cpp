// The real program in a terminal of 80 x 24, the usual default: it asks the terminal to grow,
// says what size it needs and how to get it, goes on by itself once the terminal is large enough,
// and ESC or Ctrl-C at its message leave.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/case_name.h"
#include "support/e2e.h"
#ifdef CURVADOR_HAVE_VTERM
#include "support/pty.h"
#include "support/terminal_run.h"
#endif

namespace cv::test {
namespace {

#if defined(CURVADOR_TERMINAL_MODULE) && defined(CURVADOR_HAVE_VTERM)
using testfiles::PrintTo;

class E2eSmallTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.resources());
    run.SetEnvironment("TERM", "xterm");
  }
  E2eProcess Start() { return run.StartWithArgs({"--frontend=terminal", "--quiet"}, ttyname(pty.slave)); }
  void ExpectTheMessage() {
    ASSERT_TRUE(Eventually([&] { return screen.Shows("precisa de 80 x 25 caracteres (este tem 80 x 24)"); }))
        << pty.Received();
    EXPECT_TRUE(screen.Shows("the terminal needs 80 x 25 characters (this one has 80 x 24)"));
    EXPECT_TRUE(screen.Shows("--frontend=window"));
    EXPECT_TRUE(screen.Shows("ESC ou Ctrl-C: sair / leave."));
    // xterm's request to make the text area 25 rows of 80 columns.
    EXPECT_TRUE(Contains(pty.Received(), "\x1b[8;25;80t"));
  }

  E2eRun run;
  Pty pty{24, 80};
  TerminalScreen screen{pty, 24, 80};
};

TEST_F(E2eSmallTerminal, GoesOnOnceTheTerminalIsLargeEnough) {
  E2eProcess program = Start();
  ExpectTheMessage();
  // ENTER at the message goes to no screen: the title screen is still there once it shows.
  TypeInto(pty, "\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // What the terminal shows from the new size on: everything the program writes after it (it
  // may redraw before the resize call returns here).
  screen.Resized(25, 80);
  ASSERT_EQ(ioctl(pty.master, TIOCSWINSZ, &size), 0);  // the terminal's process group gets SIGWINCH
  ASSERT_TRUE(Eventually([&] { return screen.Shows("<ENTER> - Prossegue"); })) << "no title screen";
  EXPECT_FALSE(screen.Shows("Processa a Op"));
  TypeInto(pty, "\x1b");
  std::optional<E2eResult> r = program.FinishWithin(std::chrono::seconds(30));
  ASSERT_TRUE(r) << "ESC on the title screen did not end the program";
  EXPECT_EQ(r->exitCode, 0) << r->stderrText;
}

struct LeaveCase {
  const char* name;
  const char* key;
  int exitCode;
  int signal;
};

class E2eSmallTerminalLeave : public E2eSmallTerminal, public ::testing::WithParamInterface<LeaveCase> {};

// The program is on its title screen behind the message; ESC leads from there to its end (exit
// 0), Ctrl-C is SIGINT (the process ends by it). Either way the terminal is given back.
TEST_P(E2eSmallTerminalLeave, AKeyAtTheMessageLeaves) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  E2eProcess program = Start();
  ExpectTheMessage();
  TypeInto(pty, GetParam().key);
  std::optional<E2eResult> r = program.FinishWithin(std::chrono::seconds(30));
  ASSERT_TRUE(r) << "the program did not end";
  EXPECT_EQ(r->exitCode, GetParam().exitCode) << r->stderrText;
  EXPECT_EQ(r->signal, GetParam().signal);
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

INSTANTIATE_TEST_SUITE_P(Keys, E2eSmallTerminalLeave,
                         ::testing::Values(LeaveCase{"Escape", "\x1b", 0, 0},
                                           LeaveCase{"CtrlC", "\x03", 128 + SIGINT, SIGINT}),
                         [](const ::testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });
#endif

}  // namespace
}  // namespace cv::test
