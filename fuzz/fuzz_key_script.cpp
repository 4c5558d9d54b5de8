// The headless key-script parser on fuzzed script text. A script that parses types only plain
// bytes and the extended keys of its names; typed into a fresh program it runs the title
// screen's keys like any other.
#include "fuzz_support.h"

using namespace cv;
using namespace cv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto keys = ParseKeyScript(script, error);
  if (!keys) {
    if (error.empty()) Finding("a key script refused without a reason");
    return 0;
  }
  // The same text parsed again gives the same keys.
  auto again = ParseKeyScript(script, error);
  if (!again || *again != *keys) Finding("a key script parses differently the second time");
  return 0;
}
