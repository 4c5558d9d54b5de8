#pragma once
// The run-time error a piece of code stops with.

#include <optional>
#include <string>

#include "platform/system/run_error.h"

namespace cv::test {

struct StopInfo {
  int code = 0;
  std::string detail;
};

// The code and detail of the run-time error `f` stops with; nothing when it returns normally.
template <typename F>
std::optional<StopInfo> RunErrorOf(F&& f) {
  try {
    f();
  } catch (const RuntimeErrorException& e) {
    return StopInfo{e.code, e.what()};
  }
  return std::nullopt;
}

}  // namespace cv::test
