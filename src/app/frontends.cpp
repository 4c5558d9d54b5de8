// The front-end of the kind the command line chose: the headless one built in, the terminal and
// window front-ends loaded as modules when asked for.
#include "app/frontends.h"

#include "frontends/headless/headless_frontend.h"
#include "platform/modules.h"

namespace cv {
namespace {

std::unique_ptr<Frontend> MakeModuleFrontend(const std::string& name, const FrontendOptions& options,
                                             std::string& error) {
  FrontendFactory* make = LoadModule<FrontendFactory>(name, "the " + name + " front-end", error);
  return make ? make(options, error) : nullptr;
}

}  // namespace

std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error) {
  switch (kind) {
    case FrontendKind::Automatic:
    case FrontendKind::Headless:
      return MakeHeadlessFrontend(options, error);
    case FrontendKind::Terminal:
      return MakeModuleFrontend("terminal", options, error);
    case FrontendKind::Window:
      return MakeModuleFrontend("window", options, error);
  }
  return nullptr;
}

}  // namespace cv
