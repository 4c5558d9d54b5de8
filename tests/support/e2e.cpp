#include "support/e2e.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace cv::test {

namespace fs = std::filesystem;

namespace {
// Far above what any run of the program needs, also in the sanitizer build.
constexpr rlim_t CpuSecondsBound = 30;

}  // namespace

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
    if (!overrides.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

E2eRun::E2eRun(bool copyResources) : work_(root_.path() / "work"), binary_(CURVADOR_BINARY) {
  fs::create_directory(work_);
  fs::create_directory(imageDir());
  if (copyResources) resources_ = CopyResources(work_);
}

E2eResult E2eRun::Run(const std::string& keys, const std::vector<std::string>& extraArgs, bool useScript) {
  std::vector<std::string> args;
  if (useScript) {
    WriteBytes(root_.path() / "keys.txt", keys);
    args.push_back("--frontend=headless");
    args.push_back("--keys=" + (root_.path() / "keys.txt").string());
  }
  args.push_back("--screen-log=" + (root_.path() / "screen.log").string());
  args.push_back("--graphics-log=" + imageDir().string());
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return RunWithArgs(args);
}

E2eResult E2eRun::RunWithArgs(const std::vector<std::string>& args) {
  fs::path out = root_.path() / "stdout.txt", err = root_.path() / "stderr.txt", log = root_.path() / "screen.log";
  std::error_code ec;
  fs::remove(log, ec);
  std::vector<std::string> argvText{binary_.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(argvText);
  std::vector<std::string> environmentText = EnvironmentWith(environment_);
  std::vector<char*> envp = Pointers(environmentText);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // In the child only async-signal-safe calls until exec (setrlimit is a plain system call).
    // A program that goes round a loop without waiting for a key is stopped by the processor
    // time bound (SIGXCPU) instead of running on after the test has given up on it.
    const rlimit cpu{CpuSecondsBound, CpuSecondsBound};
    ::setrlimit(RLIMIT_CPU, &cpu);
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
        ::chdir(work_.c_str()) != 0)
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");

  E2eResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.stdoutText = ReadBytes(out);
  r.stderrText = ReadBytes(err);
  if (fs::exists(log)) {
    r.logText = ReadBytes(log);
    r.log = ParseScreenLog(r.logText);
  }
  return r;
}

}  // namespace cv::test
