// The terminal front-end on a pseudo-terminal: modes, keys into the keyboard queue, type-ahead,
// the bell, the graphics screen, and the terminal given back at the end and on a signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_until_exit.h"
#include "platform/machine/platform.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"
#include "support/case_name.h"
#include "support/pty.h"
#include "frontends/terminal/terminal_frontend.h"
#ifdef CURVADOR_HAVE_VTERM
#include "platform/characters/cp437.h"
#include "support/terminal_emulator.h"
#endif

namespace cv::terminal {
namespace {

constexpr const char* LeaveMainScreen = "\x1b[?1049l";

class TerminalFrontendPty : public ::testing::Test {
 protected:
  test::Pty pty;
  TerminalFrontend* frontend = nullptr;
  std::unique_ptr<Platform> platform;

  void Start(bool quiet = false) {
    auto f = std::make_unique<TerminalFrontend>(pty.slave, pty.slave, quiet);
    frontend = f.get();
    platform = std::make_unique<Platform>(std::move(f), PortTargets{}, VideoAdapter::Vga);
    // The terminal goes raw with the first screen; keys typed before that would pass through the
    // line editing of the cooked terminal.
    frontend->Present(*platform);
  }
  // `count` key bytes; fewer when no more come within a few seconds, so that a key that is
  // lost fails the test instead of holding it up.
  std::vector<int> ReadKeys(size_t count) {
    std::vector<int> keys;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (keys.size() < count) {
      if (platform->keyboard.KeyWaiting())
        keys.push_back(platform->keyboard.ReadByte());
      else if (std::chrono::steady_clock::now() > deadline)
        break;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return keys;
  }
};

TEST_F(TerminalFrontendPty, KeysArriveInTheQueueInTheOrderTyped) {
  Start();
  pty.Type("a\x1b[A\x1bOP\xC3\xA7\r\x7f\x1b[1;5F");
  EXPECT_EQ(ReadKeys(10), (std::vector<int>{'a', 0, 72, 0, 59, 0x87, 13, 8, 0, 117}));
}

TEST_F(TerminalFrontendPty, LoneEscapeIsTheEscapeKeyAfterAShortWait) {
  Start();
  pty.Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform->keyboard.ReadByte(), 27);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), EscapeTimeoutMs - 5);
  EXPECT_FALSE(platform->keyboard.KeyWaiting());
}

TEST_F(TerminalFrontendPty, KeyWaitingSeesTypeAheadWithoutTakingIt) {
  Start();
  EXPECT_FALSE(platform->keyboard.KeyWaiting());
  pty.Type("k");
  EXPECT_TRUE(platform->keyboard.KeyWaiting());
  EXPECT_EQ(platform->keyboard.ReadByte(), 'k');
  EXPECT_FALSE(platform->keyboard.KeyWaiting());
}

TEST_F(TerminalFrontendPty, FlushDropsTypeAheadAndHalfSequences) {
  Start();
  platform->keyboard.Push('q');
  pty.Type("xyz\x1b[B");
  platform->keyboard.Flush();
  EXPECT_FALSE(platform->keyboard.KeyWaiting());
  // A sequence cut off by the flush is dropped whole: its rest is no key.
  pty.Type("\x1b[");
  platform->keyboard.Flush();
  pty.Type("A");
  EXPECT_EQ(ReadKeys(1), (std::vector<int>{'A'}));
}

TEST_F(TerminalFrontendPty, RawModeWhileRunningAndModesGivenBack) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  Start();
  termios during{};
  ASSERT_EQ(tcgetattr(pty.slave, &during), 0);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(during.c_lflag & ISIG, 0u) << "Ctrl-C and Ctrl-Z keep their signals";
  EXPECT_EQ(during.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_EQ(during.c_cc[VQUIT], _POSIX_VDISABLE);
  std::string shown = pty.Output();
  EXPECT_EQ(shown.rfind("\x1b[?1049h", 0), 0u) << "starts on the alternate screen";
  EXPECT_NE(shown.find("\x1b[?1036h"), std::string::npos) << "Alt-P and Alt-R come as ESC and the letter";

  frontend->RestoreTerminal();
  frontend->RestoreTerminal();  // a second time changes nothing
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  std::string end = pty.Output();
  EXPECT_EQ(end, "\x1b[0m\x1b]104\x1b\\\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1036l\x1b[?1049l");
}

TEST_F(TerminalFrontendPty, ToneRingsTheBellUnlessQuiet) {
  Start();
  platform->Sound(900, 0);
  std::string loud = pty.Output();
  ASSERT_FALSE(loud.empty());
  EXPECT_EQ(loud.back(), '\a');
  frontend->RestoreTerminal();
  pty.Output();

  Start(/*quiet=*/true);
  platform->Sound(900, 0);
  EXPECT_EQ(pty.Output().find('\a'), std::string::npos);
}

TEST_F(TerminalFrontendPty, ToneWaitsForItsLength) {
  Start(true);
  auto start = std::chrono::steady_clock::now();
  platform->Sound(900, 120);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), 115);
}

TEST_F(TerminalFrontendPty, GraphicsScreenIsDrawnOnceAndTextComesBack) {
  Start();
  frontend->Present(*platform);
  pty.Output();
  ASSERT_EQ(platform->graphics.Start(VideoAdapter::Vga), 0);
  platform->graphics.SetColor(14);
  platform->graphics.Rectangle(10, 10, 600, 400);
  frontend->Present(*platform);
  std::string picture = pty.Output();
  EXPECT_GT(picture.size(), 200u);
  EXPECT_NE(picture.find("\x1b[2J"), std::string::npos);
  frontend->Present(*platform);
  EXPECT_EQ(pty.Output(), "") << "an unchanged picture is not sent again";
  platform->graphics.Line(0, 0, 639, 479);
  frontend->Present(*platform);
  EXPECT_GT(pty.Output().size(), 200u);

  platform->graphics.Close();
  platform->video.at(1, 1) = Cell{'T', 0x1F};
  frontend->Present(*platform);
  std::string text = pty.Output();
  // The text screen is painted whole again: at least its 2000 cells.
  EXPECT_GT(text.size(), 2000u);
  EXPECT_NE(text.find("\x1b[2J"), std::string::npos);
}

using testfiles::PrintTo;

// How a child that stops on SIGTERM ends. `second` sends another before the program gets to a
// key wait: that one ends the process at once.
struct StopCase {
  const char* name;
  bool second;
};

class TerminalFrontendStop : public TerminalFrontendPty, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TerminalFrontendStop, TerminationSignalRestoresTheTerminalAndEndsByTheSignal) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  const bool second = GetParam().second;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As main runs the program: the stop signals caught, the run through RunUntilExit, then the
    // process ended by the signal noted.
    CatchStopSignals();
    {
      Platform p(std::make_unique<TerminalFrontend>(pty.slave, pty.slave, true), PortTargets{}, VideoAdapter::Vga);
      RunUntilExit(p, [&] {
        p.frontend().Present(p);
        raise(SIGTERM);
        if (second) raise(SIGTERM);
        // The signal came before the wait: the wait must not hold the run.
        p.keyboard.ReadByte();
      });
      if (const int sig = StopSignal()) EndBySignal(sig);
    }
    _exit(3);  // not reached when the signal ends the process
  }
  // A child stuck in the front-end must fail the test, not hold it up.
  int status = 0;
  pid_t ended = 0;
  for (int waits = 0; waits < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++waits)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not end within 10 s";
  }
  ASSERT_EQ(ended, child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  std::string all = pty.Output();
  ASSERT_GE(all.size(), std::string(LeaveMainScreen).size());
  EXPECT_EQ(all.substr(all.size() - std::string(LeaveMainScreen).size()), LeaveMainScreen);
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalFrontendStop,
                         ::testing::Values(StopCase{"AtTheNextWait", false}, StopCase{"AtOnceOnASecondSignal", true}),
                         testfiles::CaseName<StopCase>);

TEST_F(TerminalFrontendPty, HangUpEndsTheRun) {
  Start();
  frontend->Present(*platform);
  pty.HangUp();
  try {
    platform->keyboard.ReadByte();
    ADD_FAILURE() << "a key was read from a terminal that is gone";
  } catch (const ProgramStopped& e) {
    EXPECT_EQ(e.signal, SIGHUP);
  }
}

#ifdef CURVADOR_HAVE_VTERM
TEST_F(TerminalFrontendPty, EmulatorShowsTheScreenAndAKeystrokeCostsAFewBytes) {
  using testing::Emulator;
  using testing::PaletteIndex;
  Start();
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) platform->video.at(row, col) = Cell{' ', 0x1F};
  platform->video.at(5, 3) = Cell{0x87, 0x6E};
  platform->video.border = 1;
  platform->video.cursorRow = 5, platform->video.cursorCol = 4;
  frontend->Present(*platform);
  Emulator term(30, 100);
  term.Feed(pty.Output());
  EXPECT_TRUE(term.altScreen());
  // The screen stands in the middle: rows 3..27, columns 11..90.
  EXPECT_EQ(term.CharAt(7, 13), Cp437ToUnicode(0x87));
  EXPECT_EQ(Emulator::Index(term.CellAt(7, 13).fg), PaletteIndex(14));
  EXPECT_EQ(Emulator::Index(term.CellAt(7, 13).bg), PaletteIndex(6));
  EXPECT_EQ(Emulator::Index(term.CellAt(1, 1).bg), PaletteIndex(1)) << "border";
  EXPECT_EQ(term.CursorRow(), 7);
  EXPECT_EQ(term.CursorCol(), 14);

  // The user types "a" into the field: the editor writes it under the cursor and moves on.
  platform->video.at(5, 4) = Cell{'a', 0x6E};
  platform->video.cursorCol = 5;
  frontend->Present(*platform);
  std::string keystroke = pty.Output();
  // The terminal's cursor already stands there; the pen is still that of the last cell drawn,
  // (25,80) in 0x1F, so the field colours come first.
  EXPECT_EQ(keystroke, "\x1b[93;43ma");
  term.Feed(keystroke);
  EXPECT_EQ(term.CharAt(7, 14), U'a');
  EXPECT_EQ(term.CursorCol(), 15);

  frontend->RestoreTerminal();
  term.Feed(pty.Output());
  EXPECT_FALSE(term.altScreen());
  EXPECT_TRUE(term.cursorVisible());
}
#endif

}  // namespace
}  // namespace cv::terminal
