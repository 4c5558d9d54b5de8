// The worked key scripts of README's "Scripting the forms", run as they stand there: the
// conversion writes the demo's two charts, the chart script saves its title and shared scale,
// prints both pages and plots one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/control_files.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;
using test::E2eResult;
using test::E2eRun;

// The fenced blocks of README that follow a line "<!-- key script: NAME -->", by name.
std::map<std::string, std::string> ReadmeScripts() {
  const std::string readme = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "README.md");
  const std::string marker = "<!-- key script: ";
  std::map<std::string, std::string> scripts;
  for (size_t at = readme.find(marker); at != std::string::npos; at = readme.find(marker, at + 1)) {
    const size_t nameEnd = readme.find(" -->", at);
    const size_t open = readme.find("```\n", nameEnd);
    const size_t close = readme.find("\n```", open + 4);
    if (nameEnd == std::string::npos || open == std::string::npos || close == std::string::npos) break;
    scripts[readme.substr(at + marker.size(), nameEnd - at - marker.size())] = readme.substr(open + 4,
                                                                                             close - open - 3);
  }
  return scripts;
}

TEST(DocsReadmeScripts, TheConversionAndTheChartScriptDoWhatReadmeSays) {
  const std::map<std::string, std::string> scripts = ReadmeScripts();
  ASSERT_TRUE(scripts.contains("conversion") && scripts.contains("chart")) << "README lost its worked scripts";
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  run.WriteFile("BOMBAS.TXT", test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "demo" / "BOMBAS.TXT"));

  E2eResult converted = run.Run(scripts.at("conversion"));
  ASSERT_EQ(converted.exitCode, 0) << converted.stderrText;
  // 12 columns: chart 1 of ten curves from record 2 (its header and ten curves), chart 2 of two
  // from record 13; with the directory and the x values 16 records.
  const std::string file = run.ReadFile("BOMBAS.CVD");
  ASSERT_EQ(file.size(), 16 * tf::RecordBytes);
  EXPECT_EQ(tf::GetI16(file, 0), 2);
  EXPECT_EQ(tf::GetI16(file, 2), 13);
  EXPECT_EQ(tf::GetI16(file, 40), 11);
  EXPECT_EQ(tf::GetI16(file, 42), 3);
  EXPECT_EQ(tf::GetI16(file, 2 * tf::RecordBytes + 112), 10);
  EXPECT_EQ(tf::GetI16(file, 13 * tf::RecordBytes + 112), 2);

  E2eResult charted = run.Run(scripts.at("chart"));
  ASSERT_EQ(charted.exitCode, 0) << charted.stderrText;
  // F7 saved the title (in capitals, as the form keeps text) and 0 to 80 for all ten curves.
  const std::string saved = run.ReadFile("BOMBAS.CVD");
  const size_t header = 2 * tf::RecordBytes;
  const std::string title = "BOMBA CENTRIFUGA - ALTURA MANOMETRICA";
  EXPECT_EQ(saved.substr(header, 55), title + std::string(55 - title.size(), ' '));
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(tf::GetF32(saved, header + 114 + 4 * i), 0.0f) << "curve " << i + 1;
    EXPECT_EQ(tf::GetF32(saved, header + 154 + 4 * i), 80.0f) << "curve " << i + 1;
  }
  // Page 1, after F9, after F10, page 2, after F9: five waits on the graphics screen.
  int pictures = 0;
  for (const auto& s : charted.log.snapshots) pictures += s.kind == "wait" && s.graphics ? 1 : 0;
  EXPECT_EQ(pictures, 5);

  std::string out;
  ASSERT_EQ(test::RunProgram({CURVADOR_PRINT_BINARY, "COM1.PLT", "plot.svg"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "plot.svg\n") << "one plot";
  if (!test::ToolPresent("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_EQ(test::RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "printout.pdf"}, run.dir(), &out), 0);
  EXPECT_EQ(test::PdfPageCount(run.dir() / "printout.pdf"), 2);
}

}  // namespace
}  // namespace cv
