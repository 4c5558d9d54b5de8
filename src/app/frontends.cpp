// The front-end of the kind the command line chose: the headless one built in, the terminal and
// window front-ends loaded as modules when asked for.
#include "app/frontends.h"

#include "frontends/headless/headless_frontend.h"
#include "platform/system/modules.h"

namespace cv {
namespace {

// The name picks the module and also words the description given to the loader. Both steps get the
// same error text to fill, and a module that does not load gives no front-end.
std::unique_ptr<Frontend> MakeModuleFrontend(const std::string& name, const FrontendOptions& options,
                                             std::string& error) {
  FrontendFactory* make = LoadModule<FrontendFactory>(name, "the " + name + " front-end", error);
  return make ? make(options, error) : nullptr;
}

}  // namespace

bool LoadVirtualDevices(PortTargets& targets, std::string& error) {
  const std::pair<const char*, const std::string*> ports[] = {
      {"--lpt1", &targets.lpt1}, {"--com1", &targets.com1}, {"--com2", &targets.com2}};
  for (const auto& [option, target] : ports) {
    // This check comes before the skip below, so each target is checked even when the devices
    // module is already loaded.
    if (auto problem = PortTargetProblem(*target)) {
      error = std::string(option) + ": " + *problem;
      return false;
    }
    // One factory serves all ports. With "--lpt1=a.pdf --com1=b.svg" it is loaded for LPT1, and
    // COM1 is only checked.
    if (!ParsePortTarget(*target).isVirtual() || targets.virtualDevices) continue;
    // The pointers are compared, not the texts; this works because the option is taken from the
    // same array.
    const std::string what = std::string("the virtual ") + (option == ports[0].first ? "printer" : "plotter") +
                             " for " + option + "=" + *target;
    targets.virtualDevices = LoadModule<VirtualDeviceFactory>("devices", what, error);
    if (!targets.virtualDevices) return false;
  }
  return true;
}

std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error) {
  switch (kind) {
    case FrontendKind::Automatic:
    // RunMain has already resolved Automatic through ChooseFrontend; a caller that has not gets
    // the headless front-end.
    case FrontendKind::Headless: return MakeHeadlessFrontend(options, error);
    case FrontendKind::Terminal: return MakeModuleFrontend("terminal", options, error);
    case FrontendKind::Window: return MakeModuleFrontend("window", options, error);
  }
  return nullptr;
}

}  // namespace cv
