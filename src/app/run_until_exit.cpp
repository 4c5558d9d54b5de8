// How a run ends: the exit code of every way out of the program.
#include "app/run_until_exit.h"

#include <cstdio>
#include <exception>
#include <new>

#include "platform/system/run_error.h"

namespace cv {

namespace {
int ReportRunError(Platform& platform, int code, const char* detail) {
  platform.frontend().RestoreTerminal();
  std::fprintf(stderr, "Runtime error %d: %s\n", code, detail);
  return code;
}

// Runs `body`, reporting how it stopped; the exit code (0 when it returns).
int ExitCodeOf(Platform& platform, const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const ProgramStopped& e) {
    return 128 + e.signal;
  } catch (const RuntimeErrorException& e) {
    return ReportRunError(platform, e.code, e.what());
  } catch (const std::bad_alloc&) {
    return ReportRunError(platform, RangeCheckError, "out of memory");
  } catch (const std::exception& e) {
    return ReportRunError(platform, RangeCheckError, e.what());
  } catch (...) {
    return ReportRunError(platform, RangeCheckError, "unexpected failure");
  }
  return 0;
}
}  // namespace

int RunUntilExit(Platform& platform, const std::function<void()>& body) {
  int code = ExitCodeOf(platform, body);
  // What the ports still hold goes out and the printer is closed while a failure can still be
  // reported: after a normal end a write that fails (or a printer command that fails or does not
  // end) is the run's error; after any other end the first report and its exit code stand.
  if (code == 0) {
    code = ExitCodeOf(platform, [&platform] { platform.ClosePorts(); });
  } else {
    try {
      platform.ClosePorts();
    } catch (...) {
    }
  }
  try {
    platform.frontend().Finish(platform, code);
  } catch (const RuntimeErrorException& e) {
    // The front-end's last record of the run (the screen log's exit snapshot) failed: after a
    // normal end that is the run's error, as a failing port is.
    if (code == 0) code = ReportRunError(platform, e.code, e.what());
    platform.frontend().RestoreTerminal();
  } catch (...) {
    platform.frontend().RestoreTerminal();
  }
  return code;
}

}  // namespace cv
