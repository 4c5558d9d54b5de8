#pragma once
// The front-end of the kind the command line chose, and the other modules a run needs.

#include <memory>
#include <string>

#include "platform/machine/frontend_options.h"

namespace cv {

// The front-end of `kind`, or nothing with `error` set (a front-end that cannot start, or
// "... not available in this build").
std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error);

// Loads the devices module when a port target names a virtual printer or plotter; false with
// `error` set when it is not there or a target's document name cannot be used.
bool LoadVirtualDevices(PortTargets& targets, std::string& error);

}  // namespace cv
