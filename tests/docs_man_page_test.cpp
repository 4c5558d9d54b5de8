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
  // The last character must be a letter or digit, so a trailing hyphen is left out and "--zoom=N"
  // gives "--zoom". The regex is a named object because the iterators keep a pointer to it.
  const std::regex option("--[a-z][a-z0-9-]*[a-z0-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

// A man page's text with roff's escaped minus signs as plain ones.
std::string WithoutRoffMinus(std::string page) {
  // Only the backslash is erased and the search resumes at the same place: "\-\-zoom" becomes
  // "-\-zoom", then "--zoom".
  for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  return page;
}

// Reads the file on each call and strips the roff escapes, without which no option name in the
// page would match the usage text.
std::string ManPageText() { return WithoutRoffMinus(test::ReadBytes(CURVADOR_MAN_PAGE)); }

// The man page of each program, beside curvador(1) in the build.
fs::path ManPageOf(const std::string& program) { return fs::path(CURVADOR_MAN_PAGE).parent_path() / (program + ".1"); }

// Each option is parsed alone, as "--zoom=2" or, for a flag, as "--quiet". An option that is new
// in the usage text fails until it gets an entry in the table; a table entry that the usage text
// lacks is not noticed.
TEST(DocsCommandLine, EveryOptionOfTheUsageIsTakenByTheParser) {
  // A value each option takes; a flag has none.
  const std::map<std::string, std::string> values = {{"--frontend", "headless"},
                                                     {"--keys", "k"},
                                                     {"--screen-log", "s"},
                                                     {"--graphics-log", "g"},
                                                     {"--video", "ega"},
                                                     {"--lpt1", "p"},
                                                     {"--com1", "c"},
                                                     {"--com2", "d"},
                                                     {"--device-timeout", "5"},
                                                     {"--zoom", "2"},
                                                     {"--quiet", ""},
                                                     {"--help", ""},
                                                     {"--version", ""},
                                                     {"--desktop", ""},
                                                     {"--text-encoding", "cp1252"},
                                                     {"--paper", "a4"}};
  const std::set<std::string> usage = OptionsIn(UsageText());
  // Keeps the test from passing on nothing if the usage text stops yielding option names.
  ASSERT_GE(usage.size(), 13u);
  for (const std::string& name : usage) {
    ASSERT_TRUE(values.contains(name)) << name << " is new: give it a value here";
    // Fresh options for each name, so that no earlier value affects the parse.
    FrontendOptions o;
    std::string error;
    const std::string value = values.at(name);
    EXPECT_TRUE(ParseCommandLine({value.empty() ? name : name + "=" + value}, o, error)) << name << ": " << error;
  }
}

// The check runs one way: each usage option must be in both documents, but an extra name in a
// document is not reported.
TEST(DocsCommandLine, TheManPageAndReadmeNameEveryOption) {
  const std::set<std::string> usage = OptionsIn(UsageText());
  const std::set<std::string> page = OptionsIn(ManPageText());
  const std::string readme = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "README.md");
  // If this is the last section, `to` is npos and the length is far too large, which substr cuts
  // at the end of the text.
  const size_t from = readme.find("## Command line"), to = readme.find("\n## ", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::set<std::string> documented = OptionsIn(readme.substr(from, to - from));
  for (const std::string& name : usage) {
    EXPECT_TRUE(page.contains(name)) << name << " is not in the man page";
    EXPECT_TRUE(documented.contains(name)) << name << " is not in README's command line";
  }
  // The title line carries the project version, so a page built for another version fails here.
  EXPECT_NE(ManPageText().find(".TH CURVADOR 1 \"\" \"curvador " CURVADOR_PROJECT_VERSION "\""), std::string::npos);
}

// A failing exit status is recorded but the output is still returned, so the caller goes on with
// whatever was printed.
std::string HelpOf(const std::vector<std::string>& command) {
  std::string out;
  EXPECT_EQ(test::RunProgram(command, fs::current_path(), &out), 0) << command[0];
  return out;
}

// curvador-data's commands, as its overview lists them ("  list     the charts of a file").
std::vector<std::string> DataToolCommands(const std::string& overview) {
  std::vector<std::string> commands;
  // Matches a line with exactly two leading spaces, a name in small letters, and a description
  // that starts with a small letter. The match stops at that letter, which leaves the next line's
  // newline for the next match.
  const std::regex line("\n  ([a-z]+) +[a-z]");
  for (auto it = std::sregex_iterator(overview.begin(), overview.end(), line); it != std::sregex_iterator(); ++it)
    commands.push_back((*it)[1]);
  return commands;
}

TEST(DocsManPages, CurvadorPrintsPageNamesEveryOptionOfItsHelp) {
  const std::string page = WithoutRoffMinus(test::ReadBytes(ManPageOf("curvador-print")));
  const std::set<std::string> options = OptionsIn(HelpOf({CURVADOR_PRINT_BINARY, "--help"}));
  // Without a minimum, an empty help text would let the loop below pass unchecked.
  ASSERT_GE(options.size(), 2u);
  for (const std::string& name : options) EXPECT_TRUE(OptionsIn(page).contains(name)) << name;
  EXPECT_NE(page.find(".TH CURVADOR-PRINT 1 \"\" \"curvador " CURVADOR_PROJECT_VERSION "\""), std::string::npos);
}

TEST(DocsManPages, CurvadorDatasPageNamesEveryCommandAndOptionOfItsHelp) {
  const std::string page = WithoutRoffMinus(test::ReadBytes(ManPageOf("curvador-data")));
  std::string overview;
  // Run without arguments, the tool prints its overview. The shell joins stderr to stdout so that
  // either one is captured, and the exit status is not checked here.
  test::RunProgram({"sh", "-c", "'" + std::string(CURVADOR_DATA_BINARY) + "' 2>&1"}, fs::current_path(), &overview);
  const std::vector<std::string> commands = DataToolCommands(overview);
  ASSERT_GE(commands.size(), 6u) << overview;
  const std::set<std::string> documented = OptionsIn(page);
  for (const std::string& command : commands) {
    // A command needs two separate lines: one with the program name for the synopsis, and one with
    // the bare command for its description. Neither search can be satisfied by the other's line.
    EXPECT_NE(page.find(".B curvador-data " + command + "\n"), std::string::npos) << command << " has no synopsis";
    EXPECT_NE(page.find(".B " + command + "\n"), std::string::npos) << command << " is not described";
    for (const std::string& name : OptionsIn(HelpOf({CURVADOR_DATA_BINARY, command, "--help"})))
      EXPECT_TRUE(documented.contains(name)) << command << " " << name;
  }
  EXPECT_NE(page.find(".TH CURVADOR-DATA 1 \"\" \"curvador " CURVADOR_PROJECT_VERSION "\""), std::string::npos);
}

// Every page renders without a warning and says what its program is.
TEST(DocsManPage, RendersWithoutAWarning) {
  if (!test::ToolPresent("groff")) GTEST_SKIP() << "groff is not installed";
  test::TempDir dir;
  // Each program is paired with text that must appear in its rendered page.
  const std::pair<const char*, const char*> pages[] = {
      {"curvador", "curvador - chart families of curves"},
      {"curvador-data", "curvador-data - curve data files of curvador on the command line"},
      {"curvador-print", "curvador-print - raw printer and plotter files as PDF, PNG or SVG pages"}};
  for (const auto& [program, name] : pages) {
    const std::string file = ManPageOf(program).string();
    std::string out;
    // -ww turns on all warnings and -z drops the formatted page, so whatever is captured is a
    // diagnostic and the output has to be empty.
    EXPECT_EQ(test::RunProgram({"sh", "-c", "groff -man -Tutf8 -ww -z '" + file + "' 2>&1"}, dir.path(), &out), 0);
    EXPECT_EQ(out, "") << program;
    // -P-cbou hands the terminal driver options that leave out colour, bold and underline
    // sequences, which would otherwise break up the text searched for.
    ASSERT_EQ(test::RunProgram({"sh", "-c", "groff -man -Tutf8 -P-cbou '" + file + "'"}, dir.path(), &out), 0);
    EXPECT_NE(out.find(name), std::string::npos) << out;
    // Rendered, options read plainly.
    if (std::string(program) == "curvador") {
      // In UTF-8 output an unescaped roff hyphen can come out as a different character from the
      // ASCII minus. Finding "--zoom=N" shows that the option can be copied from the page as
      // typed.
      EXPECT_NE(out.find("--zoom=N"), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace cv
