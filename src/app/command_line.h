#pragma once
// The command line (platform/machine/frontend_options.h lists the options) and the choice of front-end.

#include <string>
#include <vector>

#include "platform/machine/frontend_options.h"

namespace cv {

// Parses the arguments after the program name. Returns false with `error` set for an unknown
// option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, FrontendOptions& options, std::string& error);
// The options' syntax, shown after a bad command line.
std::string UsageText();
// --help: what the program is, where its README is, the usage, the keys that matter and the
// folders of the resource files (the current folder and the folder of the program's own copies,
// as given).
std::string HelpText(const std::string& currentFolder, const std::string& installedFolder, const std::string& readme);
// --version: "curvador <version>".
std::string VersionText();

// Automatic: the terminal when standard input and output are terminals, else headless.
FrontendKind ChooseFrontend(const FrontendOptions& options, bool stdinIsTerminal, bool stdoutIsTerminal);

}  // namespace cv
