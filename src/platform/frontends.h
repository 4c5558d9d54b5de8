#pragma once
// The command line of the platform layer and the front-ends it chooses between. The program
// itself takes no arguments; these options change nothing in its logic.
//
//   curvador [--frontend=terminal|window|headless] [--keys=FILE] [--screen-log=FILE]
//            [--graphics-log=DIR] [--video=vga|ega|cga|herc|att|none]
//            [--lpt1=TARGET] [--com1=TARGET] [--com2=TARGET] [--device-timeout=SECONDS]
//            [--quiet] [--help]

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace cv {

enum class FrontendKind { Automatic, Terminal, Window, Headless };

struct FrontendOptions {
  FrontendKind frontend = FrontendKind::Automatic;
  std::string keys;         // key script (headless)
  std::string screenLog;    // screen log (headless)
  std::string graphicsLog;  // folder for pictures of the graphics screen (headless)
  VideoAdapter video = VideoAdapter::Vga;
  PortTargets targets;
  bool help = false;
  bool quiet = false;  // --quiet: the speaker makes no sound (terminal)
};

// Parses the arguments after the program name. Returns false with `error` set for an unknown
// option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, FrontendOptions& options, std::string& error);
std::string UsageText();

// Automatic: the terminal when standard input and output are terminals, else headless.
FrontendKind ChooseFrontend(const FrontendOptions& options, bool stdinIsTerminal, bool stdoutIsTerminal);

// The factories return nothing and set `error` when the front-end cannot start (a key script
// that is missing or holds an unknown key name, a log that cannot be created, no terminal).
std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error);
// Built only when the build has them (CURVADOR_HAVE_TERMINAL, CURVADOR_HAVE_WINDOW).
std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error);
std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error);
// The front-end of `kind`, or nothing with `error` set ("... not available in this build").
std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error);

// Runs `body` and turns the ways the process ends into its exit code: ProgramExit gives its
// code; a run-time error restores the terminal's modes, prints "Runtime error <code>: <detail>"
// on standard error and gives the code; any other exception counts as run-time error 201. Then
// the printer channel is closed: its failure after a normal end is reported the same way, after
// any other end it changes nothing. The front-end's Finish sees the code before it is returned.
int RunUntilExit(Platform& platform, const std::function<void()>& body);

}  // namespace cv
