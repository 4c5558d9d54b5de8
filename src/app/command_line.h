#pragma once
// The command line (platform/frontend_options.h lists the options) and the choice of front-end.

#include <string>
#include <vector>

#include "platform/frontend_options.h"

namespace cv {

// Parses the arguments after the program name. Returns false with `error` set for an unknown
// option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, FrontendOptions& options, std::string& error);
std::string UsageText();

// Automatic: the terminal when standard input and output are terminals, else headless.
FrontendKind ChooseFrontend(const FrontendOptions& options, bool stdinIsTerminal, bool stdoutIsTerminal);

}  // namespace cv
