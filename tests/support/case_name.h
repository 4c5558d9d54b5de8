#pragma once
// Names and prints the cases of a parameterised test after their `name` field, so that test names
// and failure messages say which case ran instead of dumping the case's bytes. A test file brings
// the printer in beside its case structs with `using testfiles::PrintTo;`.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace cv::testfiles {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  std::string_view(c.name);
};

// A test name holds letters, digits and '_' only; any other character of the case name becomes '_'.
template <NamedCase Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name(info.param.name);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace cv::testfiles
