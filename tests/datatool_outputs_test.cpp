// Where curvador-data and curvador-print write: a character device or a named pipe is written as
// it stands (a failed write is exit 1 with its reason), a link is written through to the file it
// names and stays a link, a link to nothing is refused, the input is never the output, and a
// resource file's name is never an output (of F5 neither).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <set>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/datatool_support.h"
#include "support/e2e.h"
#include "support/small_inputs.h"
#include "support/raster.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
using testfiles::PrintTo;

// A character device of the memory driver (1,3 is a null device, 1,7 a full one) made in the
// test's own folder, so that the system's are never at stake.
bool MakeDevice(const fs::path& at, unsigned minorNumber) {
  // The 0666 is still cut by the umask. Without the right to make devices mknod fails and sets
  // errno, which the callers print when they skip.
  return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, minorNumber)) == 0;
}

// symlink_status looks at the entry itself, so a link to a device does not count as one.
bool IsCharacterDevice(const fs::path& at) { return fs::symlink_status(at).type() == fs::file_type::character; }

// Reads a named pipe in a thread of its own while a command writes into it, until the command
// is done and the pipe is empty.
class PipeReader {
 public:
  // O_NONBLOCK lets the open return at once although nobody writes yet. A blocking open would wait
  // for a writer, and the command that writes is started only after this constructor.
  explicit PipeReader(const fs::path& fifo) : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {
    // Started in the body, when all the fields the loop uses have been initialised.
    thread_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
          bytes_.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 && done_) {
          // A read of 0 means that no writer has the pipe open, which is also so before the
          // command opens it. It counts as the end only once done_ is set.
          break;
        } else {
          // Waits at most 10 ms for bytes, so that the loop neither spins on an empty pipe nor
          // misses that done_ was set.
          pollfd p{fd_, POLLIN, 0};
          ::poll(&p, 1, 10);
        }
      }
    });
  }
  // A test that leaves early through an ASSERT has not called Bytes(), and destroying a thread
  // that is still joinable ends the process. The descriptor is closed after the join because the
  // thread reads from it.
  ~PipeReader() {
    if (thread_.joinable()) Bytes();
    ::close(fd_);
  }
  bool open() const { return fd_ >= 0; }
  // What came through the pipe; call once the command has ended.
  std::string Bytes() {
    // done_ must be set before the join, or the loop would never leave. After the join bytes_
    // belongs to the caller alone and needs no lock. A second call would throw, as the thread can
    // be joined once.
    done_ = true;
    thread_.join();
    return bytes_;
  }

 private:
  int fd_;
  // Atomic because the test's thread sets it while the reader's thread polls it.
  std::atomic<bool> done_{false};
  // Written by the reader's thread without a lock, so nothing else may touch it before the join.
  std::string bytes_;
  std::thread thread_;
};

// One command in two forms: writing to a named output, and writing the same bytes to standard
// output as the reference.
struct OutputJob {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the output
  std::vector<std::string> toStandardOutput;
  const char* input;  // the file the job reads
};

// Render names its format in both forms, since outputs such as "pipe" or "-" have no extension to
// tell it by.
const OutputJob OutputJobs[] = {
    {"Export",
     {"export", "DADOS.CVD", "--chart", "1", "-o", "OUT"},
     {"export", "DADOS.CVD", "--chart", "1"},
     "DADOS.CVD"},
    {"Render",
     {"render", "DADOS.CVD", "--chart", "1", "--format", "png", "-o", "OUT"},
     {"render", "DADOS.CVD", "--chart", "1", "--format", "png", "-o", "-"},
     "DADOS.CVD"},
    {"Import", {"import", "--force", "DADOS.TXT", "OUT"}, {"import", "DADOS.TXT", "-"}, "DADOS.TXT"},
};

// Replaces only an argument that is exactly "OUT" in a copy of the job's list. Export with "pipe"
// becomes export DADOS.CVD --chart 1 -o pipe.
std::vector<std::string> WithOutput(const OutputJob& job, const std::string& output) {
  std::vector<std::string> args = job.args;
  for (std::string& a : args)
    if (a == "OUT") a = output;
  return args;
}

// Runs each test once per job, in a folder with the resource files and both inputs. A test names
// an output through Run() and compares what arrived with expected_.
class DatatoolOutputs : public ::testing::TestWithParam<OutputJob> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.resources());
    run_.WriteFile("DADOS.CVD", TwoCurveChartFile());
    run_.WriteFile("DADOS.TXT", TwoCurveText);
    // Needs the input files written just above. The output must not be empty, or a later
    // comparison could pass with nothing written at all.
    ToolResult reference = RunDataTool(GetParam().toStandardOutput, dir());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    ASSERT_FALSE(reference.out.empty());
    expected_ = reference.out;
  }
  const fs::path& dir() const { return run_.dir(); }
  ToolResult Run(const std::string& output) { return RunDataTool(WithOutput(GetParam(), output), dir()); }

  E2eRun run_;
  std::string expected_;
};

TEST_P(DatatoolOutputs, ACharacterDeviceIsWrittenAsItStands) {
  if (!MakeDevice(dir() / "nothing", 3) || !MakeDevice(dir() / "full", 7))
    GTEST_SKIP() << "no right to make a device here (mknod): " << std::strerror(errno);
  // Listed after the devices are made, so that a difference at the end can only come from the two
  // runs.
  const auto before = FolderEntries(dir());
  ToolResult sent = Run("nothing");
  EXPECT_EQ(sent.exitCode, 0) << sent.err;
  // Each write to a full device fails with ENOSPC, which gives the reason in the message below.
  ToolResult full = Run("full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "curvador-data: full: cannot write: No space left on device\n");
  // Neither is replaced by a file, and nothing is left beside them.
  EXPECT_TRUE(IsCharacterDevice(dir() / "nothing"));
  EXPECT_TRUE(IsCharacterDevice(dir() / "full"));
  EXPECT_EQ(FolderEntries(dir()), before);
}

TEST_P(DatatoolOutputs, ANamedPipeIsStreamedTheBytesOfTheStandardOutput) {
  ASSERT_EQ(::mkfifo((dir() / "pipe").c_str(), 0644), 0);
  const auto before = FolderEntries(dir());
  // The reader must be there before the command starts: opening a pipe for writing waits for a
  // reader, and Run() returns only when the command has ended. Output larger than the pipe's
  // buffer would also stall if nobody drained it meanwhile.
  PipeReader reader(dir() / "pipe");
  ASSERT_TRUE(reader.open());
  ToolResult t = Run("pipe");
  EXPECT_EQ(t.exitCode, 0) << t.err;
  // Compared inside EXPECT_TRUE, so that a failure does not print whole binary files.
  EXPECT_TRUE(reader.Bytes() == expected_);
  EXPECT_EQ(fs::symlink_status(dir() / "pipe").type(), fs::file_type::fifo);
  EXPECT_EQ(FolderEntries(dir()), before);
}

TEST_P(DatatoolOutputs, ALinkIsWrittenThroughToItsFileAndStays) {
  // The target lies in a folder of its own, so that leftovers beside the link and beside the
  // target both show in the listings.
  TempDir elsewhere;
  const fs::path target = elsewhere.path() / "target";
  // The target has to exist, as a link to nothing is refused; its old content shows whether it was
  // really overwritten.
  WriteBytes(target, "older bytes");
  fs::create_symlink(target, dir() / "link");
  const auto before = FolderEntries(dir());
  ToolResult t = Run("link");
  EXPECT_EQ(t.exitCode, 0) << t.err;
  EXPECT_TRUE(fs::is_symlink(dir() / "link"));
  EXPECT_TRUE(ReadBytes(target) == expected_);
  EXPECT_EQ(FolderEntries(dir()), before);
  EXPECT_EQ(FolderEntries(elsewhere.path()), std::set<std::string>{"target"});
}

TEST_P(DatatoolOutputs, ALinkToNothingIsRefusedAndNothingIsMade) {
  TempDir elsewhere;
  const fs::path target = elsewhere.path() / "missing";
  fs::create_symlink(target, dir() / "link");
  ToolResult t = Run("link");
  EXPECT_EQ(t.exitCode, 1);
  EXPECT_TRUE(Contains(t.err, "link: a symbolic link to no file, which is not written through")) << t.err;
  // is_symlink sees the link itself, while the next check looks at the path it names.
  EXPECT_TRUE(fs::is_symlink(dir() / "link"));
  EXPECT_FALSE(fs::exists(target));
}

TEST_P(DatatoolOutputs, TheInputIsNeverTheOutputUnderAnyName) {
  const std::string input = GetParam().input;
  const std::string bytes = run_.ReadFile(input);
  // The hard link shares the input's inode but not its name or path, so comparing names would not
  // detect it.
  fs::create_hard_link(dir() / input, dir() / "another-name");
  fs::create_symlink(input, dir() / "a-link");
  // "DADOS.CVD" becomes "./dados.cvd". Where the file system tells case apart no such file exists,
  // and the refusal is expected all the same.
  std::string lower = input;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const std::string& output : {input, "./" + lower, std::string("another-name"), std::string("a-link")}) {
    SCOPED_TRACE(output);
    ToolResult t = Run(output);
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_TRUE(Contains(t.err, ": the same file as the input")) << t.err;
    EXPECT_TRUE(run_.ReadFile(input) == bytes);
  }
}

TEST_P(DatatoolOutputs, AResourceFileNameIsNeverAnOutput) {
  fs::create_directory(dir() / "sub");
  // The link's own name is harmless; it is what it leads to that must be recognised.
  fs::create_symlink("CURVADOR.HLP", dir() / "help-link");
  const std::string screens = run_.ReadFile("CURVADOR.SCR"), help = run_.ReadFile("CURVADOR.HLP");
  // "sub/curvador.cfg" names a file that does not exist, in another folder and in small letters,
  // so the refusal has to rest on the name alone.
  for (const std::string output : {"CURVADOR.SCR", "sub/curvador.cfg", "help-link"}) {
    SCOPED_TRACE(output);
    ToolResult t = Run(output);
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_TRUE(Contains(t.err, "the name of a resource file of the program, which is never written as an output"))
        << t.err;
  }
  EXPECT_TRUE(run_.ReadFile("CURVADOR.SCR") == screens);
  EXPECT_TRUE(run_.ReadFile("CURVADOR.HLP") == help);
  EXPECT_TRUE(fs::is_empty(dir() / "sub"));
}

INSTANTIATE_TEST_SUITE_P(Jobs, DatatoolOutputs, ::testing::ValuesIn(OutputJobs), testfiles::CaseName<OutputJob>);

// ---- curvador-print --------------------------------------------------------------------------

// A printer stream of one page of text.
const std::string PrinterPage = "\x1b@CURVADOR\r\n\f";

// The shell sends standard error to a file and then becomes the tool: "$0" is the binary and "$@"
// are its two arguments. The error file goes in the parent of `dir`, so that it does not appear in
// the folder's listing.
ToolResult RunPrintTool(const fs::path& dir, const std::string& output) {
  ToolResult r;
  const fs::path err = dir / ".." / "print-err";
  r.exitCode = RunProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>" + err.string(), CURVADOR_PRINT_BINARY, "LPT1.PRN",
                           output},
                          dir, &r.out);
  r.err = ReadBytes(err);
  return r;
}

TEST(DatatoolPrintToolOutputs, ADeviceOrANamedPipeIsWrittenAsItStands) {
  TempDir root;
  // A subfolder, because RunPrintTool writes its error file one level above.
  const fs::path dir = root.path() / "work";
  fs::create_directory(dir);
  WriteBytes(dir / "LPT1.PRN", PrinterPage);
  ASSERT_EQ(::mkfifo((dir / "page.pdf").c_str(), 0644), 0);
  {
    PipeReader reader(dir / "page.pdf");
    ToolResult t = RunPrintTool(dir, "page.pdf");
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_EQ(t.out, "page.pdf\n");
    const std::string pdf = reader.Bytes();
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Looks at the last 16 bytes at most: 1000 bytes are read from 984, and 10 bytes from 0, where
    // an unguarded subtraction would wrap round.
    EXPECT_TRUE(Contains(pdf.substr(pdf.size() > 16 ? pdf.size() - 16 : 0), "%%EOF")) << pdf.size();
  }
  // The pipe's checks come first, so they have run even where devices cannot be made.
  if (!MakeDevice(dir / "nothing.pdf", 3) || !MakeDevice(dir / "full.pdf", 7))
    GTEST_SKIP() << "no right to make a device here (mknod): " << std::strerror(errno);
  ToolResult sent = RunPrintTool(dir, "nothing.pdf");
  EXPECT_EQ(sent.exitCode, 0) << sent.err;
  ToolResult full = RunPrintTool(dir, "full.pdf");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(Contains(full.err, "cannot write 'full.pdf': No space left on device")) << full.err;
  EXPECT_TRUE(IsCharacterDevice(dir / "nothing.pdf"));
  EXPECT_TRUE(IsCharacterDevice(dir / "full.pdf"));
  EXPECT_EQ(FolderEntries(dir), (std::set<std::string>{"LPT1.PRN", "page.pdf", "nothing.pdf", "full.pdf"}));
}

// ---- F5 --------------------------------------------------------------------------------------

struct ResourceNameCase {
  const char* name;
  const char* typed;
  const char* file;
};

const ResourceNameCase ResourceNames[] = {
    {"Screens", "CURVADOR.SCR", "CURVADOR.SCR"},
    {"SettingsInSmallLetters", "curvador.cfg", "CURVADOR.CFG"},
    {"HelpByAPath", "./CURVADOR.HLP", "CURVADOR.HLP"},
};

class DatatoolConvertResourceName : public ::testing::TestWithParam<ResourceNameCase> {};

TEST_P(DatatoolConvertResourceName, IsRefusedOnTheFormAndTheFileKept) {
  const ResourceNameCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.TXT", TwoCurveText);
  run.WriteFile("LPT1.PRN", "");
  const std::string kept = run.ReadFile(c.file);
  const auto before = FolderEntries(run.dir());
  E2eResult r = run.Run("<F5>DADOS.TXT<DOWN>" + std::string(c.typed) + "<ENTER><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(run.ReadFile(c.file) == kept);
  EXPECT_EQ(FolderEntries(run.dir()), before);
  ASSERT_GE(r.log.snapshots.size(), 3u);
  // Counted from the end, because two ESC keys follow the refused ENTER. With 5 snapshots this is
  // index 2; the check above keeps the unsigned subtraction from wrapping.
  const Snapshot& refused = r.log.snapshots[r.log.snapshots.size() - 3];
  EXPECT_EQ(refused.Attribute(7, 66), 0x87);  // the mark right of item 2
  EXPECT_TRUE(Contains(refused.Row(25), " Os Campos Indicados Contem Dados Invalidos ")) << refused.Row(25);
}

INSTANTIATE_TEST_SUITE_P(Names, DatatoolConvertResourceName, ::testing::ValuesIn(ResourceNames),
                         testfiles::CaseName<ResourceNameCase>);

}  // namespace
}  // namespace cv::test
