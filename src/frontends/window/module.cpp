// The entry of the module curvador-window.so, which the program loads for --frontend=window
// (platform/system/modules.h).
#include <type_traits>

#include "frontends/window/window_frontend.h"

extern "C" std::unique_ptr<cv::Frontend> curvador_make_window(const cv::FrontendOptions& options, std::string& error) {
  return cv::MakeWindowFrontend(options, error);
}
static_assert(std::is_same_v<decltype(curvador_make_window), cv::FrontendFactory>);
