// curvador-data on the command line: usage and exit codes, help for each command, JSON that
// parses, standard input, the chart form's scale texts, and nothing written by a failed export.
#include <gtest/gtest.h>

#include <bit>

#include "control/chart_form.h"
#include "support/curvedata_bytes.h"
#include "support/datatool_support.h"
#include "support/raster.h"

namespace cv::test {
namespace {

// Whether python3 takes `json` for JSON.
bool JsonParses(const std::string& json, const std::filesystem::path& dir) {
  // Goes through a file, so no quoting of the text for a command line is needed. doc.json stays
  // behind in dir, which matters to a test that compares folder contents afterwards.
  WriteBytes(dir / "doc.json", json);
  return RunProgram({"python3", "-c", "import json,sys; json.load(open(sys.argv[1]))", "doc.json"}, dir) == 0;
}

TEST(DatatoolCli, BadUsageExitsWith2AndSaysHow) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "usage: curvador-data COMMAND"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"list"}, "expected one curve data file"},
      {{"list", "--colour", "A.CVD"}, "unknown option --colour"},
      {{"show", "A.CVD"}, "--chart N is needed"},
      {{"show", "A.CVD", "--chart", "21"}, "--chart takes a whole number from 1 to 20, not '21'"},
      {{"export", "A.CVD"}, "give --chart N or --all"},
      {{"export", "A.CVD", "--all", "--format", "xls"}, "--format takes one of csv, tsv, json, not 'xls'"},
      {{"render", "A.CVD", "--chart", "1", "-o", "x.gif"}, "ends in .png, .svg or .pdf"},
      {{"render", "A.CVD", "--chart", "1", "--page", "3", "-o", "x.png"}, "--page takes a whole number from 1 to 2"},
      {{"import", "A.TXT"}, "expected a text file and a curve data file"},
  };
  // The folder stays empty: A.CVD and A.TXT are never created, so these messages have to come from
  // checking the arguments and not from a failed open.
  TempDir dir;
  for (const Case& c : cases) {
    ToolResult r = RunDataTool(c.args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Usage errors go to stderr alone, so a pipe reading stdout gets no stray text.
    EXPECT_EQ(r.out, "");
  }
  for (const char* command : {"list", "show", "export", "import", "check", "render", "value"}) {
    ToolResult r = RunDataTool({command, "--help"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    // rfind with position 0 matches only at the start, so the usage line must be the first thing
    // printed.
    EXPECT_EQ(r.out.rfind(std::string("usage: curvador-data ") + command, 0), 0u) << r.out;
  }
}

TEST(DatatoolCli, ListAndShowAsTextAndAsJson) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  // Fourteen curves make two charts, ten in the first and four in the second. Record 0 is the
  // directory and record 1 the x values of chart 1, so its header is record 2, its curves 3 to 12,
  // and chart 2's header is record 13.
  std::string file = ConvertWithF5(run, "L.TXT", ConversionText(14, 9, 5), "L.CVD");
  ASSERT_FALSE(file.empty());
  // Titles with characters JSON must escape and code page 437 letters.
  PutChars(file, 2 * RecordBytes, "Bomba \"B\" \\ a\x87\x83o", 55);
  // Offset 55 of the header is the second title. The tab inside it is byte 9, which the listing
  // shows as the code page 437 circle, U+25CB, instead of letting it move the columns.
  PutChars(file, 2 * RecordBytes + 55, std::string("tab\there", 8), 55);
  run.WriteFile("L.CVD", file);

  ToolResult list = RunDataTool({"list", "L.CVD"}, run.dir());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The file's bytes 0x87 and 0x83 come out as the UTF-8 letters c3 a7 and c3 a2.
  EXPECT_NE(list.out.find("Bomba \"B\" \\ a\xc3\xa7\xc3\xa2o / tab\xe2\x97\x8bhere"), std::string::npos) << list.out;
  ToolResult json = RunDataTool({"list", "--json", "L.CVD"}, run.dir());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_TRUE(JsonParses(json.out, run.dir())) << json.out;
  EXPECT_NE(json.out.find("\"title1\":\"Bomba \\\"B\\\" \\\\ a\xc3\xa7\xc3\xa2o\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"chart\":2,\"firstRecord\":13,"), std::string::npos) << json.out;
  // From standard input: the same charts.
  ToolResult piped = RunDataTool({"list", "-"}, run.dir(), file);
  // Equal output also means that the text listing does not depend on the name of its input.
  EXPECT_EQ(piped.out, list.out);

  // A chart the program stops on is an error of the listing, which still parses.
  std::string damaged = file;
  // Offset 112 of a header is its curve count. 12 lies outside 0..10, so only chart 2 is damaged.
  PutWord(damaged, 13 * RecordBytes + 112, 12);
  run.WriteFile("D.CVD", damaged);
  ToolResult bad = RunDataTool({"list", "--json", "D.CVD"}, run.dir());
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(JsonParses(bad.out, run.dir())) << bad.out;
  EXPECT_NE(bad.out.find("\"errors\":[{\"chart\":2,\"firstRecord\":13,\"code\":201,"), std::string::npos) << bad.out;
  // The same stop is also told in full on stderr, so it is seen even when stdout is read as JSON
  // by another program.
  EXPECT_NE(bad.err.find("D.CVD: chart 2 (header record 13): the program stops on it: Runtime error 201: D.CVD: chart "
                         "2: curveCount 12 outside 0..10"),
            std::string::npos)
      << bad.err;

  // show: each curve's scale texts are those of the chart form for the header's values.
  ToolResult show = RunDataTool({"show", "L.CVD", "--chart", "2"}, run.dir());
  ASSERT_EQ(show.exitCode, 0) << show.err;
  ToolResult showJson = RunDataTool({"show", "--json", "L.CVD", "--chart", "2"}, run.dir());
  EXPECT_TRUE(JsonParses(showJson.out, run.dir())) << showJson.out;
  // Chart 2 holds curves 11 to 14 of the text, hence the names CURVA 10 + i.
  for (int i = 1; i <= 4; ++i) {
    // The expected texts are made from the header's own bits with the form's functions, so no
    // rounding is repeated here. Low scales start at 114 and high ones at 154, four bytes a curve:
    // curve 3's low scale is at 114 + 8 = 122.
    const std::string low = ScaleLowText(std::bit_cast<float>(BitsAt(file, 13 * RecordBytes + 114 + 4 * (i - 1))));
    const std::string high = ScaleHighText(std::bit_cast<float>(BitsAt(file, 13 * RecordBytes + 154 + 4 * (i - 1))));
    EXPECT_NE(show.out.find(std::to_string(i) + "  " + low + "  " + high + "  CURVA " + std::to_string(10 + i)),
              std::string::npos)
        << show.out;
    EXPECT_NE(showJson.out.find("\"scaleLowText\":\"" + low + "\",\"scaleHighText\":\"" + high + "\""),
              std::string::npos);
  }
  EXPECT_NE(show.out.find("page 1    ABCD\n"), std::string::npos) << show.out;
}

TEST(DatatoolCli, AFailedExportWritesNothing) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(ConvertWithF5(run, "E.TXT", ConversionText(3, 5, 9), "E.CVD").empty());
  // Existing content shows whether the failed export emptied or replaced its output file, which a
  // missing file could not show.
  run.WriteFile("out.csv", "before");
  // Taken after out.csv is written and before the export, so the comparison below also catches a
  // temporary file left behind.
  const std::set<std::string> before = FolderEntries(run.dir());
  // Three curves fit in one chart, so chart 2 does not exist and the export has to fail.
  ToolResult r = RunDataTool({"export", "E.CVD", "--chart", "2", "-o", "out.csv"}, run.dir());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("E.CVD: chart 2: the file holds no such chart"), std::string::npos) << r.err;
  EXPECT_EQ(run.ReadFile("out.csv"), "before");
  EXPECT_EQ(FolderEntries(run.dir()), before);
  // The JSON of a chart parses and holds its values.
  ToolResult json = RunDataTool({"export", "E.CVD", "--chart", "1", "-o", "e.json"}, run.dir());
  // No --format is given, so the .json ending of the output name is what selects JSON.
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_TRUE(JsonParses(run.ReadFile("e.json"), run.dir()));
}

}  // namespace
}  // namespace cv::test
