// README's "What Curvador promises" names, for each promise, the ctest command that checks it;
// every test name pattern there must still select tests of this suite, so a renamed or removed
// test cannot leave a promise checked by nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// The text of README's section `title`, up to the next "## " heading.
std::string ReadmeSection(const std::string& title) {
  const std::string readme = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "README.md");
  const size_t start = readme.find("\n## " + title + "\n");
  if (start == std::string::npos) return {};
  const size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The alternatives of every `ctest ... -R 'A|B'` in `text`.
std::vector<std::string> CtestPatterns(const std::string& text) {
  std::vector<std::string> patterns;
  const std::regex command(R"(ctest --test-dir build -R '([^']*)')");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), command); m != std::sregex_iterator(); ++m) {
    std::string alternatives = (*m)[1];
    for (size_t from = 0;;) {
      const size_t bar = alternatives.find('|', from);
      patterns.push_back(alternatives.substr(from, bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  return patterns;
}

// Test names as ctest knows them: "Suite.Name", with the instantiation prefix and the case
// suffix of parameterised tests.
std::vector<std::string> RegisteredTests() {
  std::vector<std::string> names;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t)
      names.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
  }
  return names;
}

TEST(DocsReadmePromises, EveryPromiseIsCheckedByTestsThatExist) {
  const std::string section = ReadmeSection("What Curvador promises");
  ASSERT_FALSE(section.empty()) << "README has no section \"What Curvador promises\"";
  const std::vector<std::string> patterns = CtestPatterns(section);
  ASSERT_GE(patterns.size(), 4u) << "a promise without its ctest command";
  const std::vector<std::string> tests = RegisteredTests();
  for (const std::string& pattern : patterns) {
    const std::regex selects(pattern);
    bool any = false;
    for (const std::string& name : tests) any = any || std::regex_search(name, selects);
    EXPECT_TRUE(any) << "README's pattern '" << pattern << "' selects no test";
  }
}

}  // namespace
}  // namespace cv
