/*
 * Runs the program under test as a child process and gathers its exit status, output and screen
 * log into one result. Each run prepares arguments and environment, forks, and hands back a
 * process object that owns the child until it is reaped. The blocking calls are the same start
 * followed at once by Finish. The paths for output and logs lie in the run's temporary directory,
 * so the run object must outlive the process objects it started.
 */
#include "support/e2e.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace cv::test {

namespace fs = std::filesystem;

namespace {
// Far above what any run of the program needs, also in the sanitizer build.
constexpr rlim_t CpuSecondsBound = 30;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer by this macro, while Clang answers through __has_feature. That query
// sits in a nested #if because a preprocessor without it could not parse the call.
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

}  // namespace

// The match is case-sensitive, and two on one line count as two.
int RuntimeErrorLines(const std::string& stderrText) {
  int n = 0;
  for (size_t at = stderrText.find("Runtime error"); at != std::string::npos;
       at = stderrText.find("Runtime error", at + 1))
    ++n;
  return n;
}

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    // An inherited entry whose name is overridden is dropped, since with duplicates in the block
    // getenv would usually find the first, older one. "A=b=c" has the name "A", as the cut is at
    // the first '='.
    if (!overrides.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers stay valid only while `texts` lives and neither it nor its strings change.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// root_ is declared before work_, so the temporary directory exists by the time its path is used
// here.
E2eRun::E2eRun(bool copyResources) : work_(root_.path() / "work"), binary_(CURVADOR_BINARY) {
  fs::create_directory(work_);
  fs::create_directory(imageDir());
  if (copyResources) resources_ = CopyResources(work_);
}

std::vector<std::string> E2eRun::ScriptArgs(const std::string& keys, const std::vector<std::string>& extraArgs,
                                            bool useScript) {
  std::vector<std::string> args;
  if (useScript) {
    WriteBytes(root_.path() / "keys.txt", keys);
    args.push_back("--frontend=headless");
    args.push_back("--keys=" + (root_.path() / "keys.txt").string());
  }
  args.push_back("--screen-log=" + screenLog().string());
  args.push_back("--graphics-log=" + imageDir().string());
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return args;
}

E2eResult E2eRun::Run(const std::string& keys, const std::vector<std::string>& extraArgs, bool useScript) {
  return RunWithArgs(ScriptArgs(keys, extraArgs, useScript));
}

E2eResult E2eRun::RunWithArgs(const std::vector<std::string>& args) { return StartWithArgs(args).Finish(); }

E2eProcess E2eRun::Start(const std::string& keys, const std::vector<std::string>& extraArgs) {
  return StartWithArgs(ScriptArgs(keys, extraArgs, true));
}

E2eProcess E2eRun::StartWithArgs(const std::vector<std::string>& args, const std::string& terminal) {
  fs::path out = root_.path() / "stdout.txt", err = root_.path() / "stderr.txt", log = screenLog();
  std::error_code ec;
  // A log or output left by an earlier run would otherwise be collected as this run's when the
  // program writes none. The error file needs no removal because the child opens it with O_TRUNC.
  fs::remove(log, ec);
  fs::remove(out, ec);
  std::vector<std::string> argvText{binary_.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(argvText);
  std::map<std::string, std::string> environment = environment_;
  if (memoryLimit_ > 0 && AddressSanitizer) {
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string mb = std::to_string(memoryLimit_ >> 20);
    // The limit goes from bytes to MiB, so 268435456 becomes 256. The new options come after any
    // given ones, parted by ':' only when there are some.
    environment["ASAN_OPTIONS"] = std::string(given ? given : "") + (given && *given ? ":" : "") +
                                  "hard_rss_limit_mb=" + mb + ":malloc_limit_mb=" + mb;
  }
  const rlimit memory{memoryLimit_, memoryLimit_};
  const bool limitAddressSpace = memoryLimit_ > 0 && !AddressSanitizer;
  // All strings and pointer arrays are built before the fork, because allocating in the child
  // could deadlock on a heap lock that another thread held at that moment.
  std::vector<std::string> environmentText = EnvironmentWith(environment);
  std::vector<char*> envp = Pointers(environmentText);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // In the child only async-signal-safe calls until exec (setrlimit is a plain system call).
    // A program that goes round a loop without waiting for a key is stopped by the processor
    // time bound (SIGXCPU) instead of running on after the test has given up on it.
    const rlimit cpu{CpuSecondsBound, CpuSecondsBound};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (limitAddressSpace) ::setrlimit(RLIMIT_AS, &memory);
    int in = -1, o = -1;
    if (terminal.empty()) {
      in = ::open("/dev/null", O_RDONLY);
      o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else if (::setsid() >= 0) {
      // The first terminal a session leader opens becomes its controlling terminal.
      in = o = ::open(terminal.c_str(), O_RDWR);
      // The result is ignored, as the open above may already have made this the controlling
      // terminal.
      if (in >= 0) ::ioctl(in, TIOCSCTTY, 0);
    }
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Failed preparation, including a failed setsid that leaves in and o at -1, ends with code
    // 126, and a failed exec with 127. _exit keeps the child from running the test's exit handlers
    // or flushing its copied buffers.
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
        ::chdir(work_.c_str()) != 0)
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return E2eProcess(pid, out, err, log);
}

E2eProcess::E2eProcess(pid_t pid, fs::path out, fs::path err, fs::path log)
    : pid_(pid), out_(std::move(out)), err_(std::move(err)), log_(std::move(log)) {}

// The moved-from object gets pid -1, so its destructor does not kill the child that now belongs to
// this one.
E2eProcess::E2eProcess(E2eProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      log_(std::move(other.log_)) {}

E2eProcess::~E2eProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void E2eProcess::Signal(int sig) const {
  // The guard matters because kill with pid -1 would signal every process the test is allowed to
  // reach.
  if (pid_ > 0) ::kill(pid_, sig);
}

E2eResult E2eProcess::Finish() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  // Once reaped, the pid may be reused by the system, so it is forgotten here to keep the
  // destructor and Signal away from a stranger. Finish is therefore to be called once.
  pid_ = -1;
  return Collect(status);
}

std::optional<E2eResult> E2eProcess::FinishWithin(std::chrono::seconds bound) {
  int status = 0;
  bool ended = Eventually(
      [&] {
        // WNOHANG gives 0 while the child still runs, which reads as "not yet" and leads to
        // another poll. An interrupted call is retried the same way.
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        return r == pid_;
      },
      bound);
  if (!ended) return std::nullopt;  // the destructor kills it
  pid_ = -1;
  return Collect(status);
}

E2eResult E2eProcess::Collect(int status) const {
  E2eResult r;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // A child ended by signal 9 gives signal 9 and exit code 137; one that exits with 3 gives signal
  // 0 and exit code 3.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (fs::exists(out_)) r.stdoutText = ReadBytes(out_);  // none when it wrote to a terminal
  r.stderrText = ReadBytes(err_);
  if (fs::exists(log_)) {
    r.logText = ReadBytes(log_);
    r.log = ParseScreenLog(r.logText);
  }
  return r;
}

bool Eventually(const std::function<bool()>& state, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // The state is looked at before the clock, so it is tried at least once even with a zero
    // bound, and once more after the last sleep. The bound does not interrupt a slow `state` call.
    if (state()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace cv::test
