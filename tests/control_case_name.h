#pragma once
// Names the cases of a parameterised test after their `name` field.

#include <gtest/gtest.h>

#include <string>

namespace cv::testfiles {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.name);
}

}  // namespace cv::testfiles
