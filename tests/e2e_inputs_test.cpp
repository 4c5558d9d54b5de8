// Inputs without an end and inputs that never come, as every kind of input the program and its
// tools read: /dev/zero, a named pipe that no one writes, and one whose writer sends a few bytes
// and then nothing. Each run has an address-space bound, so that a read without a bound fails
// the test instead of filling the machine, and a device time-out of 1 s: the run ends in an
// error that names the input, and a stop signal ends a wait for an input at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/e2e.h"
#include "support/fault_files.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
using testfiles::PrintTo;

constexpr size_t MemoryLimit = 512u << 20;

// Who reads the input, and how the run is started.
enum class Reader { KeyScript, Conversion, Resource, DataImport, DataList, Print };

// What stands at the input's name.
enum class Source { Zero, Silent, Stalled };

struct InputKind {
  const char* name;
  Reader reader;
  const char* input;       // its name in the working folder
  const char* firstBytes;  // what a writer that stalls sends first
  int zeroCode;            // the exit code for /dev/zero
  std::string zeroDetail;  // what standard error says of it
  int pipeCode;            // the exit code for a pipe that sends nothing (more)
  std::string pipeDetail;
};

const std::string NoByte = "no byte came for 1 s";
const std::string Conversion = "<F5>ENTRADA.TXT<DOWN>NOVO.CVD<DOWN>S<ENTER><ESC>";

const InputKind Kinds[] = {
    {"KeyScript", Reader::KeyScript, "KEYS.TXT", "<F5>", 2, "cannot read the key script KEYS.TXT: more than 4 MiB", 2,
     "cannot read the key script KEYS.TXT: " + NoByte},
    {"ConversionText", Reader::Conversion, "ENTRADA.TXT", "2 0\nA\n", 100,
     "Runtime error 100: read of ENTRADA.TXT: more than 8 MiB", 100,
     "Runtime error 100: read of ENTRADA.TXT: " + NoByte},
    {"Settings", Reader::Resource, "CURVADOR.CFG", "; cores\n", 100,
     "Runtime error 100: read of CURVADOR.CFG: more than 8 MiB", 100,
     "Runtime error 100: read of CURVADOR.CFG: " + NoByte},
    // Files of records are read at their records: zeros are records like any other, and a pipe,
    // which has none, is refused at once.
    {"Screens", Reader::Resource, "CURVADOR.SCR", "\x05", 201, "Runtime error 201: screen 2 in CURVADOR.SCR", 5,
     "Runtime error 5: cannot open CURVADOR.SCR: Illegal seek"},
    {"Help", Reader::Resource, "CURVADOR.HLP", "\x05", 0, "", 5,
     "Runtime error 5: cannot open CURVADOR.HLP: Illegal seek"},
    {"ImportInput", Reader::DataImport, "TABELA.TXT", "x,y\n", 1, "TABELA.TXT: cannot read: more than 8 MiB", 1,
     "TABELA.TXT: cannot read: " + NoByte},
    {"DataToolCurveFile", Reader::DataList, "DADOS.CVD", "\x02", 1,
     "DADOS.CVD: the program stops on it: Runtime error 100", 1, "DADOS.CVD: cannot open: Illegal seek"},
    {"PrintInput", Reader::Print, "LPT1.PRN", "\x1b@", 1, "cannot read 'LPT1.PRN': more than 256 MiB", 1,
     "cannot read 'LPT1.PRN': " + NoByte},
};

struct InputCase {
  std::string name;
  InputKind kind;
  Source source;
};

std::vector<InputCase> InputCases() {
  std::vector<InputCase> cases;
  for (const InputKind& kind : Kinds) {
    cases.push_back({std::string(kind.name) + "OnDevZero", kind, Source::Zero});
    cases.push_back({std::string(kind.name) + "OnAPipeWithoutWriter", kind, Source::Silent});
    cases.push_back({std::string(kind.name) + "OnAPipeWhoseWriterStalls", kind, Source::Stalled});
  }
  return cases;
}

// Puts the source at `path`; a writer that stalls holds the pipe open (as reader and writer, so
// that its open does not wait) after its first bytes, until the end of the object.
class InputAt {
 public:
  InputAt(const fs::path& path, Source source, const std::string& firstBytes) {
    std::error_code ec;
    fs::remove(path, ec);
    if (source == Source::Zero) {
      fs::create_symlink("/dev/zero", path);
      return;
    }
    if (mkfifo(path.c_str(), 0644) != 0) return;
    if (source == Source::Stalled) {
      writer_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
      if (writer_ >= 0) {
        EXPECT_EQ(write(writer_, firstBytes.data(), firstBytes.size()), ssize_t(firstBytes.size()));
      }
    }
  }
  ~InputAt() {
    if (writer_ >= 0) close(writer_);
  }

 private:
  int writer_ = -1;
};

E2eProcess StartReader(E2eRun& run, const InputKind& kind, const std::string& timeout) {
  const std::string input = kind.input;
  switch (kind.reader) {
    case Reader::KeyScript: return run.StartWithArgs({"--frontend=headless", "--keys=" + input, timeout});
    case Reader::Conversion: return run.Start(Conversion, {timeout});
    case Reader::Resource: return run.Start("<F1><ESC><ESC>", {timeout});
    case Reader::DataImport:
      run.UseBinary(CURVADOR_DATA_BINARY);
      return run.StartWithArgs({"import", timeout, input, "NOVO.CVD"});
    case Reader::DataList: run.UseBinary(CURVADOR_DATA_BINARY); return run.StartWithArgs({"list", timeout, input});
    case Reader::Print:
      run.UseBinary(CURVADOR_PRINT_BINARY);
      return run.StartWithArgs({timeout, "--printer", input, "printout.pdf"});
  }
  return run.StartWithArgs({});
}

class E2eInputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(E2eInputs, EndInAnErrorNamingTheInputWithinTheirBounds) {
  const InputCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.LimitMemory(MemoryLimit);
  InputAt input(run.dir() / c.kind.input, c.source, c.kind.firstBytes);
  std::optional<E2eResult> r = StartReader(run, c.kind, "--device-timeout=1").FinishWithin(std::chrono::seconds(60));
  ASSERT_TRUE(r) << "the run did not end";
  const bool zero = c.source == Source::Zero;
  EXPECT_EQ(r->signal, 0) << r->stderrText;
  EXPECT_EQ(r->exitCode, zero ? c.kind.zeroCode : c.kind.pipeCode) << r->stderrText;
  EXPECT_TRUE(Contains(r->stderrText, zero ? c.kind.zeroDetail : c.kind.pipeDetail)) << r->stderrText;
  EXPECT_FALSE(Contains(r->stderrText, "bad_alloc")) << r->stderrText;
  // Nothing is made of an input that failed.
  EXPECT_FALSE(run.FileExists("NOVO.CVD"));
  EXPECT_FALSE(run.FileExists("printout.pdf"));
  if (c.kind.reader == Reader::Conversion) ExpectFailedAt(*r, 100, Conversion, "<ENTER>", {"ENTRADA.TXT"});
}

INSTANTIATE_TEST_SUITE_P(Inputs, E2eInputs, ::testing::ValuesIn(InputCases()), testfiles::CaseName<InputCase>);

struct StandardInputCase {
  const char* name;
  std::string command;  // the data tool's arguments, read from standard input
  std::string detail;
};

class E2eStandardInput : public ::testing::TestWithParam<StandardInputCase> {};

// The data tool's standard input without an end: a curve data file is copied a piece at a time
// up to the largest one there can be, a text to import is held up to its bound.
TEST_P(E2eStandardInput, WithoutAnEndIsRefusedAtItsBound) {
  const StandardInputCase& c = GetParam();
  E2eRun run;
  run.LimitMemory(MemoryLimit);
  run.UseBinary("/bin/sh");
  std::optional<E2eResult> r = run.StartWithArgs({"-c", "exec \"$0\" " + c.command + " < /dev/zero",
                                                  CURVADOR_DATA_BINARY})
                                   .FinishWithin(std::chrono::seconds(60));
  ASSERT_TRUE(r) << "the run did not end";
  EXPECT_EQ(r->signal, 0) << r->stderrText;
  EXPECT_EQ(r->exitCode, 1) << r->stderrText;
  EXPECT_TRUE(Contains(r->stderrText, c.detail)) << r->stderrText;
  EXPECT_FALSE(run.FileExists("NOVO.CVD"));
}

INSTANTIATE_TEST_SUITE_P(DataTool, E2eStandardInput,
                         ::testing::Values(StandardInputCase{"CurveFile", "list -",
                                                             "standard input: cannot read: more than 201388032 bytes"},
                                           StandardInputCase{"ImportText", "import - NOVO.CVD",
                                                             "standard input: cannot read: more than 8 MiB"}),
                         testfiles::CaseName<StandardInputCase>);

// Whether process `pid` has `path` open.
bool HasOpen(pid_t pid, const fs::path& path) {
  std::error_code ec;
  const fs::path wanted = fs::canonical(path, ec);
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    if (fs::read_symlink(entry.path(), ec) == wanted) return true;
  return false;
}

struct StopCase {
  const char* name;
  const InputKind* kind;
  int signal;
};

class E2eInputStop : public ::testing::TestWithParam<StopCase> {};

// Without a time-out the program waits for a pipe that no one writes; a stop signal ends the
// wait, and the run, at once and through the program's way out.
TEST_P(E2eInputStop, EndsTheWaitForAPipe) {
  const StopCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.LimitMemory(MemoryLimit);
  const fs::path path = run.dir() / c.kind->input;
  InputAt input(path, Source::Silent, "");
  E2eProcess program = StartReader(run, *c.kind, "--device-timeout=0");
  ASSERT_TRUE(Eventually([&] { return HasOpen(program.pid(), path); })) << "the pipe was not opened";
  program.Signal(c.signal);
  std::optional<E2eResult> r = program.FinishWithin(std::chrono::seconds(30));
  ASSERT_TRUE(r) << "the program did not end within 30 s of the signal";
  EXPECT_EQ(r->signal, c.signal) << "exit code " << r->exitCode << "; " << r->stderrText;
  EXPECT_EQ(RuntimeErrorLines(r->stderrText), 0) << r->stderrText;
  if (c.kind->reader == Reader::KeyScript) return;
  ASSERT_FALSE(r->log.snapshots.empty());
  EXPECT_EQ(r->log.snapshots.back().kind, "exit");
  EXPECT_EQ(r->log.snapshots.back().number, 128 + c.signal);
}

INSTANTIATE_TEST_SUITE_P(Stops, E2eInputStop,
                         ::testing::Values(StopCase{"KeyScriptSigterm", &Kinds[0], SIGTERM},
                                           StopCase{"ConversionTextSigterm", &Kinds[1], SIGTERM},
                                           StopCase{"ConversionTextSigint", &Kinds[1], SIGINT},
                                           StopCase{"SettingsSighup", &Kinds[2], SIGHUP}),
                         testfiles::CaseName<StopCase>);

}  // namespace
}  // namespace cv::test
