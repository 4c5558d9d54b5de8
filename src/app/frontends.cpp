// The front-end of the kind the command line chose.
#include "app/frontends.h"

#include "frontends/headless/headless_frontend.h"
#ifdef CURVADOR_HAVE_TERMINAL
#include "frontends/terminal/terminal_frontend.h"
#endif
#ifdef CURVADOR_HAVE_WINDOW
#include "frontends/window/window_frontend.h"
#endif

namespace cv {

std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error) {
  switch (kind) {
    case FrontendKind::Automatic:
    case FrontendKind::Headless:
      return MakeHeadlessFrontend(options, error);
    case FrontendKind::Terminal:
#ifdef CURVADOR_HAVE_TERMINAL
      return MakeTerminalFrontend(options, error);
#else
      error = "the terminal front-end is not available in this build";
      return nullptr;
#endif
    case FrontendKind::Window:
#ifdef CURVADOR_HAVE_WINDOW
      return MakeWindowFrontend(options, error);
#else
      error = "the window front-end is not available in this build";
      return nullptr;
#endif
  }
  return nullptr;
}

}  // namespace cv
