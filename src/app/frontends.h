#pragma once
// The front-end of the kind the command line chose.

#include <memory>
#include <string>

#include "platform/frontend_options.h"

namespace cv {

// The front-end of `kind`, or nothing with `error` set (a front-end that cannot start, or
// "... not available in this build").
std::unique_ptr<Frontend> MakeFrontend(FrontendKind kind, const FrontendOptions& options, std::string& error);

}  // namespace cv
