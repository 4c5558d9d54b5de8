#pragma once
// Run-time error report and the ways the process ends.
//
// Every fatal condition of the program goes through RunError: it throws, main catches it,
// restores the terminal's modes, prints "Runtime error <code>: <detail>" and exits with the code.
// EndProgram and the graphics start-up failures end the process through ProgramExit instead; a
// stop signal or a terminal that went away through ProgramStopped.

#include <stdexcept>
#include <string>

namespace cv {

// Error numbers of the run-time library that the program reports.
enum RunErrorCode : int {
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  DiskReadError = 100,
  DiskWriteError = 101,
  FileNotOpen = 103,
  InvalidNumericFormat = 106,
  RangeCheckError = 201,
};

struct RuntimeErrorException : std::runtime_error {
  int code;
  RuntimeErrorException(int c, const std::string& detail) : std::runtime_error(detail), code(c) {}
};

// The program ends normally (EndProgram: 0), after a graphics start-up failure (1), or when a
// headless key script runs out (254).
struct ProgramExit {
  int code;
};

// The run is stopped from outside: by a stop signal (platform/system/signals.h), or because the terminal
// went away (as SIGHUP). The program closes its files on the way out, as after a run-time error;
// the exit code is 128 + signal.
struct ProgramStopped {
  int signal;
};

[[noreturn]] void RunError(int code, const std::string& detail);

// Maps an errno value to the program's error number (2, 3, 4, 5; anything else 5 for opens,
// the caller's fallback otherwise).
int ErrorCodeFromErrno(int err, int fallback);

}  // namespace cv
