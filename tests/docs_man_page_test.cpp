// The man page and README's command line agree with the program's: every option of the usage
// text is taken by the parser and named in both, and the page renders without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/command_line.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// The option names ("--zoom") a text mentions.
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> names;
  const std::regex option("--[a-z][a-z0-9-]*[a-z0-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

// The man page's text with roff's escaped minus signs as plain ones.
std::string ManPageText() {
  std::string page = test::ReadBytes(CURVADOR_MAN_PAGE);
  for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  return page;
}

TEST(DocsCommandLine, EveryOptionOfTheUsageIsTakenByTheParser) {
  // A value each option takes; a flag has none.
  const std::map<std::string, std::string> values = {
      {"--frontend", "headless"}, {"--keys", "k"},  {"--screen-log", "s"}, {"--graphics-log", "g"},
      {"--video", "ega"},         {"--lpt1", "p"},  {"--com1", "c"},       {"--com2", "d"},
      {"--device-timeout", "5"},  {"--zoom", "2"},  {"--quiet", ""},       {"--help", ""}, {"--paper", "a4"},
      {"--version", ""}};
  const std::set<std::string> usage = OptionsIn(UsageText());
  ASSERT_GE(usage.size(), 13u);
  for (const std::string& name : usage) {
    ASSERT_TRUE(values.contains(name)) << name << " is new: give it a value here";
    FrontendOptions o;
    std::string error;
    const std::string value = values.at(name);
    EXPECT_TRUE(ParseCommandLine({value.empty() ? name : name + "=" + value}, o, error)) << name << ": " << error;
  }
}

TEST(DocsCommandLine, TheManPageAndReadmeNameEveryOption) {
  const std::set<std::string> usage = OptionsIn(UsageText());
  const std::set<std::string> page = OptionsIn(ManPageText());
  const std::string readme = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "README.md");
  const size_t from = readme.find("## Command line"), to = readme.find("\n## ", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::set<std::string> documented = OptionsIn(readme.substr(from, to - from));
  for (const std::string& name : usage) {
    EXPECT_TRUE(page.contains(name)) << name << " is not in the man page";
    EXPECT_TRUE(documented.contains(name)) << name << " is not in README's command line";
  }
  EXPECT_NE(ManPageText().find(".TH CURVADOR 1 \"\" \"curvador " CURVADOR_PROJECT_VERSION "\""), std::string::npos);
}

TEST(DocsManPage, RendersWithoutAWarning) {
  if (!test::ToolPresent("groff")) GTEST_SKIP() << "groff is not installed";
  test::TempDir dir;
  std::string out;
  // -ww: every warning; -z: no output but the warnings, which go to standard output here.
  const std::string command = "groff -man -Tutf8 -ww -z '" + std::string(CURVADOR_MAN_PAGE) + "' 2>&1";
  EXPECT_EQ(test::RunProgram({"sh", "-c", command}, dir.path(), &out), 0);
  EXPECT_EQ(out, "");
  // Rendered, the page says what the program is and names its options plainly.
  ASSERT_EQ(test::RunProgram({"sh", "-c", "groff -man -Tutf8 -P-cbou '" + std::string(CURVADOR_MAN_PAGE) + "'"}, dir.path(), &out), 0);
  EXPECT_NE(out.find("curvador - chart families of curves"), std::string::npos) << out;
  EXPECT_NE(out.find("--zoom=N"), std::string::npos) << out;
}

}  // namespace
}  // namespace cv
