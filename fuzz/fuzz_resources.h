#pragma once
// The resource-file targets: the whole program on the sample files, from the tour script, with
// one resource file fuzzed; every run-time error must name that file.
#include "control/control.h"
#include "fuzz_support.h"

namespace cv::fuzz {

inline int TourWithResource(const char* name, const uint8_t* data, size_t size) {
  KeepSampleFiles();
  WorkFolder& folder = WorkFolder::Get();
  auto in = folder.Enter();
  folder.Write(name, std::string_view(reinterpret_cast<const char*>(data), size));
  Session s(*ScriptKeys(TourScript));
  Checked([&] { RunProgram(s.program()); }, name);
  return 0;
}

}  // namespace cv::fuzz
