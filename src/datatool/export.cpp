// export: the x column and one column per curve, with a header row of names, as CSV, TSV or
// JSON; every value printed so that it reads back as the same single.
#include <cctype>
#include <string>
#include <vector>

#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/text.h"
#include "datatool/tool.h"

namespace cv::datatool {
namespace {

// The columns of one table: x and the curves of one or more charts of the same points.
struct ColumnTable {
  // Each column is as long as x, and names[i] heads columns[i]; DelimitedTable indexes the columns
  // by x's positions and relies on this.
  std::vector<float> x;
  std::vector<std::string> names;  // code page 437 fields
  std::vector<std::vector<float>> columns;
};

void AddChart(ColumnTable& t, const ChartData& c) {
  t.x = c.x;
  for (size_t i = 0; i < c.curves.size(); ++i) {
    t.names.push_back(c.curves[i].name);
    // y(i) cuts the 1536 cells of the curve's record to the chart's points, which is the length of
    // x.
    t.columns.push_back(c.y(i));
  }
}

std::string DelimitedTable(const ColumnTable& t, char separator) {
  std::string out = "x";
  for (const std::string& name : t.names) out += separator + DelimitedField(FieldText(name), separator);
  out += "\n";
  // One line for each x value; a chart without points gives the header row alone.
  for (size_t j = 0; j < t.x.size(); ++j) {
    out += ValueText(t.x[j]);
    for (const std::vector<float>& column : t.columns) out += separator + ValueText(column[j]);
    out += "\n";
  }
  return out;
}

std::string ValuesJson(const std::vector<float>& values) {
  std::vector<std::string> items;
  items.reserve(values.size());
  for (float v : values) items.push_back(JsonValue(v));
  return JsonArray(items);
}

std::string ChartJson(const ChartData& c) {
  std::vector<std::string> curves;
  // Curves are numbered from 1 in the output, so curves[0] is written as "curve":1.
  for (size_t i = 0; i < c.curves.size(); ++i)
    curves.push_back("{\"curve\":" + std::to_string(i + 1) + ",\"name\":" + JsonString(FieldText(c.curves[i].name)) +
                     ",\"values\":" + ValuesJson(c.y(i)) + "}");
  return "{\"chart\":" + std::to_string(c.chart) + ",\"title1\":" + JsonString(FieldText(c.title1)) +
         ",\"title2\":" + JsonString(FieldText(c.title2)) + ",\"points\":" + std::to_string(c.points) +
         ",\"x\":" + ValuesJson(c.x) + ",\"curves\":" + JsonArray(curves) + "}";
}

// Picks the format from the ending of the output name, whatever its case: "A.TSV" gives tsv. A
// name with another ending, or "-" for standard output, gives csv.
std::string FormatOfName(const std::string& name) {
  auto endsWith = [&](const std::string& e) {
    // Without this test the unsigned subtraction below would wrap around for a name shorter than
    // the ending.
    if (name.size() < e.size()) return false;
    // Only the name's characters are lowered, so the ending must be passed in lower case. The cast
    // is there because tolower is undefined for negative char values.
    for (size_t i = 0; i < e.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(name[name.size() - e.size() + i])) != e[i]) return false;
    return true;
  };
  if (endsWith(".tsv")) return "tsv";
  if (endsWith(".json")) return "json";
  return "csv";
}

}  // namespace

int RunExport(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--chart", true}, {"--all"}, {"--format", true}, {"--output", true, "-o"}});
  args.RequireFiles(1, 1, "one curve data file");
  std::optional<int> chart = args.integer("--chart", 1, ChartsPerFile);
  const bool all = args.flag("--all");
  // The two are equal when both options are given or neither is, so exactly one gets past here.
  if (chart.has_value() == all) throw UsageError("give --chart N or --all");
  const std::string output = args.value("--output").value_or("-");
  // An explicit --format wins over the name: "--format json --output a.csv" writes JSON.
  const std::string format = args.choice("--format", {"csv", "tsv", "json"}).value_or(FormatOfName(output));

  const Output out(output);
  // Declared before the file and the reader, so it outlives both: the reader's work file and the
  // copy of standard input lie in this folder.
  TempFolder work;
  DataFileArgument file(args.files()[0], work.path());
  out.RequireOtherThan(file.path());
  CurveFileReader reader(work.path());
  OpenCurveFile(reader, file);
  std::vector<ChartData> charts;
  if (all) {
    for (int n = 1; n <= ChartsPerFile; ++n) {
      // A load with neither failure nor chart is a chart the directory does not hold, and it is
      // passed over. A single failing chart stops the whole export.
      ChartLoad load = reader.Load(n);
      if (load.failure) throw DataError(ChartFailureMessage(file, n, load));
      if (load.chart) charts.push_back(std::move(*load.chart));
    }
    if (charts.empty()) throw DataError(file.shown() + ": the directory names no chart");
  } else {
    charts.push_back(RequireChart(reader, file, *chart));
  }

  std::string text;
  // In JSON each chart keeps its own x values, so charts with different point counts can go out
  // together.
  if (format == "json") {
    if (all) {
      std::vector<std::string> items;
      for (const ChartData& c : charts) items.push_back(ChartJson(c));
      text = "{\"file\":" + JsonString(file.shown()) + ",\"charts\":" + JsonArray(items) + "}\n";
    } else {
      text = ChartJson(charts[0]) + "\n";
    }
  } else {
    ColumnTable table;
    for (const ChartData& c : charts) {
      // One table holds charts of the same x values only.
      if (c.points != charts[0].points)
        throw DataError(file.shown() + ": chart " + std::to_string(charts[0].chart) + " has " +
                        std::to_string(charts[0].points) + " points and chart " + std::to_string(c.chart) + " " +
                        std::to_string(c.points) + ": export them one at a time (--chart N) or as JSON");
      AddChart(table, c);
    }
    text = DelimitedTable(table, format == "tsv" ? '\t' : ',');
  }
  // The whole text is built before this one write, so a DataError thrown above leaves no
  // half-written table.
  out.Write(text);
  return ExitOk;
}

}  // namespace cv::datatool
