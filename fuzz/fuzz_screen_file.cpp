// The screen file: the directory and the screen definitions of a fuzzed CURVADOR.SCR, loaded at
// start, after F3 and after a conversion, and used by every form, help window and device the
// tour script visits.
#include "fuzz_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return cv::fuzz::TourWithResource("CURVADOR.SCR", data, size);
}
