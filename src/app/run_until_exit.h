#pragma once
// How a run ends (used by main and by the test harness).

#include <functional>

#include "platform/machine/platform.h"

namespace cv {

// Runs `body` and turns the ways the process ends into its exit code: ProgramExit gives its
// code, ProgramStopped 128 + its signal; a run-time error restores the terminal's modes, prints
// "Runtime error <code>: <detail>" on standard error and gives the code; any other exception
// counts as run-time error 201. Then the ports are flushed and the printer channel closed
// (Platform::ClosePorts): a failure after a normal end is reported the same way, after any other
// end it changes nothing. The front-end's Finish sees the code before it is returned.
int RunUntilExit(Platform& platform, const std::function<void()>& body);

}  // namespace cv
