// The demo text files convert as the conversion reads them: line 1 "N 0", N curve names of at
// most 55 characters, then rows of N + 1 numbers, the last row ended by a line break.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cv {
namespace {

struct DemoFile {
  const char* name;
  int columns;
  int charts;  // in automatic mode, ten columns a chart
};

class ResourcesDemo : public testing::TestWithParam<DemoFile> {};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST_P(ResourcesDemo, HasTheConversionsFormat) {
  std::ifstream in(std::string(CURVADOR_SOURCE_DIR) + "/demo/" + GetParam().name, std::ios::binary);
  ASSERT_TRUE(in) << GetParam().name;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last row needs its line break";
  auto lines = Lines(text);
  const int n = GetParam().columns;
  ASSERT_GT(lines.size(), static_cast<size_t>(n) + 1);
  EXPECT_EQ(lines[0], std::to_string(n) + " 0");
  EXPECT_EQ((n + 9) / 10, GetParam().charts);
  for (int k = 1; k <= n; ++k) {
    EXPECT_FALSE(lines[static_cast<size_t>(k)].empty());
    // The chart form shows 33 characters of a curve's name.
    EXPECT_LE(lines[static_cast<size_t>(k)].size(), 33u) << "name of column " << k;
  }
  double lastX = -1e30;
  size_t rows = 0;
  for (size_t r = static_cast<size_t>(n) + 1; r < lines.size(); ++r, ++rows) {
    std::istringstream row(lines[r]);
    std::vector<double> values;
    std::string word;
    while (row >> word) {
      char* end = nullptr;
      values.push_back(std::strtod(word.c_str(), &end));
      EXPECT_EQ(*end, '\0') << "not a number: " << word;
    }
    ASSERT_EQ(values.size(), static_cast<size_t>(n) + 1) << "row " << r + 1;
    EXPECT_GT(values[0], lastX) << "x values rise, row " << r + 1;
    lastX = values[0];
  }
  EXPECT_GE(rows, 24u);
  EXPECT_LE(rows, 1535u);
}

INSTANTIATE_TEST_SUITE_P(Files, ResourcesDemo,
                         testing::Values(DemoFile{"BOMBAS.TXT", 12, 2}, DemoFile{"TROCADOR.TXT", 4, 1}),
                         [](const auto& param) {
                           std::string name = param.param.name;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace cv
