// The entry of the module curvador-terminal.so, which the program loads for --frontend=terminal
// (platform/system/modules.h).
#include <type_traits>

#include "frontends/terminal/terminal_frontend.h"

extern "C" std::unique_ptr<cv::Frontend> curvador_make_terminal(const cv::FrontendOptions& options,
                                                                std::string& error) {
  return cv::MakeTerminalFrontend(options, error);
}
static_assert(std::is_same_v<decltype(curvador_make_terminal), cv::FrontendFactory>);
