// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE sent to the real program in each front-end while a chart's work file
// exists and a page has been printed: the run ends through the program's own way out (the work
// file erased, the printout whole in its file, the screen log finished or the terminal given
// back) and the process ends by the signal. A run-time error erases the work file too.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/background.h"
#include "support/case_name.h"
#include "support/e2e.h"
#include "support/fault_files.h"
#include "support/raster.h"
#ifdef CURVADOR_HAVE_VTERM
#include "support/terminal_run.h"
#endif

namespace cv::test {
namespace {

namespace fs = std::filesystem;
using testfiles::PrintTo;

// The title screen, DADOS.CVD on the options form, the chart form of chart 1 (the work file is
// written), its preview, and F9: the page is printed into LPT1.PRN.
const std::string PreviewAndPrint = "<ENTER>DADOS.CVD<ENTER><ENTER><F9>";

// What a run that stops where the signal will come leaves: the same keys, headless, to the wait
// after F9, where the script ends.
struct Reference {
  std::string printout;
  int waits = 0;  // that wait's number: the one at which the signalled run is given its next key
};

Reference ReferenceRun() {
  E2eRun run;
  run.WriteFile("DADOS.CVD", TwoChartFile());
  E2eResult r = run.Run(PreviewAndPrint);
  EXPECT_EQ(r.exitCode, 254) << r.stderrText;
  Reference ref;
  ref.printout = run.ReadFile("LPT1.PRN");
  for (const Snapshot& s : r.log.snapshots) ref.waits += s.kind == "wait";
  // A whole page: the printer's reset first, the form feed last.
  EXPECT_EQ(ref.printout.substr(0, 2), "\x1b@");
  EXPECT_EQ(ref.printout.back(), '\f');
  return ref;
}

struct SignalCase {
  const char* name;
  int signal;
};

class E2eSignals : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", TwoChartFile());
    ref = ReferenceRun();
  }

  bool PrintoutDone() const { return run.FileExists("LPT1.PRN") && run.ReadFile("LPT1.PRN") == ref.printout; }

  // The signal to a program that is in the state the test brought it to, and how it ended.
  void ExpectEndThroughTheWayOut(E2eProcess& program, std::optional<E2eResult>& result) {
    ASSERT_TRUE(run.FileExists("CURVADOR.WRK")) << "the chart's work file was not written";
    ASSERT_TRUE(PrintoutDone()) << "the page was not printed";
    program.Signal(GetParam().signal);
    result = program.FinishWithin(std::chrono::seconds(30));
    ASSERT_TRUE(result) << "the program did not end within 30 s of the signal";
    EXPECT_EQ(result->signal, GetParam().signal) << "exit code " << result->exitCode << "; " << result->stderrText;
    EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
    EXPECT_TRUE(run.ReadFile("LPT1.PRN") == ref.printout) << "the printout changed";
    EXPECT_TRUE(run.ReadFile("DADOS.CVD") == TwoChartFile()) << "DADOS.CVD changed";
    EXPECT_EQ(RuntimeErrorLines(result->stderrText), 0) << result->stderrText;
  }

  E2eRun run;
  Reference ref;
};

// A named pipe whose buffer the test has filled and never reads: a plot sent there waits for
// room without end (with --device-timeout=0).
class FullPipe {
 public:
  explicit FullPipe(const fs::path& path) {
    if (mkfifo(path.c_str(), 0644) != 0) return;
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (reader_ < 0 || writer < 0) return;
    const std::string block(4096, 'x');
    while (write(writer, block.data(), block.size()) > 0) {
    }
    full_ = errno == EAGAIN;
    close(writer);
  }
  ~FullPipe() {
    if (reader_ >= 0) close(reader_);
  }
  bool full() const { return full_; }

 private:
  int reader_ = -1;
  bool full_ = false;
};

// Headless, the program waits only for a device: here the plotter of F10 on a pipe that takes
// nothing.
TEST_P(E2eSignals, HeadlessRunWaitingForThePlotter) {
  const fs::path pipe = run.dir() / "PLOTTER";
  FullPipe plotter(pipe);
  ASSERT_TRUE(plotter.full());
  E2eProcess program = run.Start(PreviewAndPrint + "<F10>", {"--com1=" + pipe.string(), "--device-timeout=0"});
  // The wait at which F10 is typed is logged: the plot starts.
  const std::string fTenWait = "=== wait " + std::to_string(ref.waits) + " ";
  ASSERT_TRUE(Eventually([&] {
    return fs::exists(run.screenLog()) && ReadBytes(run.screenLog()).find(fTenWait) != std::string::npos;
  })) << "F10 was not reached";
  std::optional<E2eResult> r;
  ExpectEndThroughTheWayOut(program, r);
  if (!r) return;
  ASSERT_FALSE(r->log.snapshots.empty());
  EXPECT_EQ(r->log.snapshots.back().kind, "exit");
  EXPECT_EQ(r->log.snapshots.back().number, 128 + GetParam().signal);
  EXPECT_EQ(r->stderrText.find("plot written"), std::string::npos) << "a plot that never went out was reported";
}

#if defined(CURVADOR_TERMINAL_MODULE) && defined(CURVADOR_HAVE_VTERM)
// The terminal on a pseudo-terminal of 80 x 25; each key is typed once its screen is shown (a new
// screen throws away the keys typed before it).
TEST_P(E2eSignals, TerminalRunWaitingForAKey) {
  Pty pty(25, 80);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  run.SetEnvironment("TERM", "xterm");
  E2eProcess program = run.StartWithArgs({"--frontend=terminal", "--quiet"}, ttyname(pty.slave));
  TerminalScreen screen(pty);
  ASSERT_NO_FATAL_FAILURE(OpenChartOne(pty, screen, "DADOS.CVD"));
  TypeInto(pty, "\r\x1b[20~");  // ENTER, then F9 in the preview
  ASSERT_TRUE(Eventually([&] { return PrintoutDone(); })) << "the page was not printed";
  pty.Output();  // what the terminal showed so far
  std::optional<E2eResult> r;
  ExpectEndThroughTheWayOut(program, r);
  if (!r) return;
  // After the signal: the cursor shown, the main screen back and nothing written after it; the
  // modes as they were.
  const std::string restore = pty.Output();
  EXPECT_NE(restore.find("\x1b[?25h"), std::string::npos);
  const std::string mainScreen = "\x1b[?1049l";
  ASSERT_GE(restore.size(), mainScreen.size());
  EXPECT_EQ(restore.substr(restore.size() - mainScreen.size()), mainScreen);
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}
#endif

#ifdef CURVADOR_HAVE_WINDOW
// The window on a virtual display, keys typed with xdotool. A new screen throws away the keys
// typed before it, so each key is typed once its screen is up: a screenshot (F12, which the window
// takes whenever it looks at its events) typed after a key shows that the program has looked at
// its events since, and the work file shows that the chart was loaded.
TEST_P(E2eSignals, WindowRunWaitingForAKey) {
  if (!ToolPresent("Xvfb") || !ToolPresent("xdotool")) GTEST_SKIP() << "Xvfb and xdotool not installed";
  VirtualDisplay display("1024x768x24");
  if (display.name().empty()) GTEST_SKIP() << "Xvfb did not start";
  const std::string& x = display.name();
  for (const auto& [variable, value] : WindowEnvironment(x)) run.SetEnvironment(variable, value);
  E2eProcess program = run.StartWithArgs({"--frontend=window", "--quiet"});
  std::string id = Xdotool(x, {"search", "--sync", "--name", "^Curvador"});
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty()) << "no window";
  int shots = 0;
  const auto screenshot = [&] {
    Xdotool(x, {"key", "F12"});
    char name[32];
    std::snprintf(name, sizeof name, "curvador-shot-%03d.png", ++shots);
    return Eventually([&] { return run.FileExists(name); });
  };
  Xdotool(x, {"windowfocus", "--sync", id});
  ASSERT_TRUE(screenshot()) << "the window takes no keys";
  Xdotool(x, {"key", "Return"});
  ASSERT_TRUE(screenshot());
  Xdotool(x, {"type", "DADOS.CVD"});
  Xdotool(x, {"key", "Return"});
  ASSERT_TRUE(Eventually([&] { return run.FileExists("CURVADOR.WRK"); })) << "no chart form";
  ASSERT_TRUE(screenshot());
  Xdotool(x, {"key", "Return", "F9"});
  ASSERT_TRUE(Eventually([&] { return PrintoutDone(); })) << "the page was not printed";
  std::optional<E2eResult> r;
  ExpectEndThroughTheWayOut(program, r);
}
#endif

INSTANTIATE_TEST_SUITE_P(Signals, E2eSignals,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}, SignalCase{"SIGQUIT", SIGQUIT},
                                           SignalCase{"SIGPIPE", SIGPIPE}),
                         testfiles::CaseName<SignalCase>);

// A run-time error ends the run through the same way out: the report and its code as always,
// and the work file that the chart wrote is gone.
struct ErrorCase {
  const char* name;
  std::string data;
  std::vector<std::string> options;
  std::string keys, step;
  int code;
  std::string detail;
};

// Chart 1 of TwoChartFile without its curve records: the chart form's loading reads past the end.
std::string ChartWithoutCurves() { return TwoChartFile().substr(0, 3 * testfiles::RecordBytes); }

class E2eErrorExit : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(E2eErrorExit, ErasesTheWorkFile) {
  const ErrorCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", c.data);
  E2eResult r = run.Run(c.keys, c.options);
  ExpectFailedAt(r, c.code, c.keys, c.step, {c.detail});
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
  EXPECT_TRUE(run.ReadFile("DADOS.CVD") == c.data) << "DADOS.CVD changed";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, E2eErrorExit,
    ::testing::Values(
        ErrorCase{"PrinterFailsInThePreview",
                  TwoChartFile(),
                  {"--lpt1=/dev/full"},
                  PrintChart,
                  "<F9>",
                  101,
                  "LPT1 target '/dev/full'"},
        ErrorCase{"ChartStopsTheLoading", ChartWithoutCurves(), {}, PrintChart, "DADOS.CVD<ENTER>", 100, "DADOS.CVD"}),
    testfiles::CaseName<ErrorCase>);

}  // namespace
}  // namespace cv::test
