// list: one line per chart of the directory; show: one chart's header in full, with the scale
// texts as the chart form shows them.
#include <cstdio>
#include <string>

#include "control/chart_form.h"
#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/text.h"
#include "datatool/tool.h"

namespace cv::datatool {
namespace {

// Right-aligns by adding blanks in front: "7" at width 5 gets four. Text already as wide as the
// column or wider is kept whole, so it pushes the rest of the line to the right rather than losing
// digits.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A fragment without braces, to be placed inside a larger object. With no points both keys stay
// present as null, so a consumer finds the same keys for every chart.
std::string XRangeJson(const ChartData& c) {
  if (c.points < 1) return "\"xFrom\":null,\"xTo\":null";
  return "\"xFrom\":" + JsonValue(c.xLow) + ",\"xTo\":" + JsonValue(c.xHigh);
}

std::string TitlesJson(const ChartData& c) {
  return "\"title1\":" + JsonString(FieldText(c.title1)) + ",\"title2\":" + JsonString(FieldText(c.title2));
}

// The widths 5, 7, 7 and twice 2 + 12 match the heading line in RunList; change them together. The
// second title follows " / " only when it has text.
std::string ListLine(const ChartData& c) {
  std::string from = c.points < 1 ? "-" : ValueText(c.xLow), to = c.points < 1 ? "-" : ValueText(c.xHigh);
  std::string titles = FieldText(c.title1);
  std::string second = FieldText(c.title2);
  if (!second.empty()) titles += " / " + second;
  return Padded(std::to_string(c.chart), 5) + Padded(std::to_string(c.curves.size()), 7) +
         Padded(std::to_string(c.pointCount), 7) + "  " + Padded(from, 12) + "  " + Padded(to, 12) + "  " + titles +
         "\n";
}

// The entries of both lists are complete JSON objects already, so only the file name is quoted
// here.
std::string ListJson(const DataFileArgument& file, long records, const std::vector<std::string>& charts,
                     const std::vector<std::string>& errors) {
  return "{\"file\":" + JsonString(file.shown()) + ",\"records\":" + std::to_string(records) +
         ",\"charts\":" + JsonArray(charts) + ",\"errors\":" + JsonArray(errors) + "}\n";
}

}  // namespace

// Tries every chart number and carries on past charts that fail, so one bad chart does not hide
// the others. What could be read is still printed, and the exit code alone tells that something
// failed.
int RunList(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--json"}});
  args.RequireFiles(1, 1, "one curve data file");
  // Declared before the file and the reader, which use its path: locals are destroyed in reverse
  // order, so the folder is removed last.
  TempFolder work;
  DataFileArgument file(args.files()[0], work.path());
  CurveFileReader reader(work.path());
  OpenCurveFile(reader, file);
  const bool json = args.flag("--json");
  std::string text = json ? "" : "chart curves points        x from          x to  titles\n";
  std::vector<std::string> charts, errors;
  for (int n = 1; n <= ChartsPerFile; ++n) {
    ChartLoad load = reader.Load(n);
    // A failure is reported at once and also kept for the JSON "errors" list, whose size decides
    // the exit code. In text mode the report is the only sign of it besides that code.
    if (load.failure) {
      Report(ChartFailureMessage(file, n, load));
      errors.push_back("{\"chart\":" + std::to_string(n) + ",\"firstRecord\":" + std::to_string(load.firstRecord) +
                       ",\"code\":" + std::to_string(load.failure->code) +
                       ",\"detail\":" + JsonString(file.Shown(load.failure->detail)) + "}");
      continue;
    }
    // Neither a failure nor a chart: the number is passed over without a message and does not
    // affect the exit code.
    if (!load.chart) continue;
    const ChartData& c = *load.chart;
    text += ListLine(c);
    charts.push_back("{\"chart\":" + std::to_string(n) + ",\"firstRecord\":" + std::to_string(c.firstRecord) + "," +
                     TitlesJson(c) + ",\"curves\":" + std::to_string(c.curves.size()) +
                     ",\"points\":" + std::to_string(c.pointCount) + "," + XRangeJson(c) + "}");
  }
  WriteStandardOutput(json ? ListJson(file, reader.RecordCount(), charts, errors) : text);
  return errors.empty() ? ExitOk : ExitDataProblem;
}

// Shows a single chart, so nothing is printed until it has been loaded and the whole text is
// built.
int RunShow(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--json"}, {"--chart", true}});
  args.RequireFiles(1, 1, "one curve data file");
  // The chart number has no default. The UsageError below makes main print the usage text as well.
  std::optional<int> chart = args.integer("--chart", 1, ChartsPerFile);
  if (!chart) throw UsageError("--chart N is needed");
  TempFolder work;
  DataFileArgument file(args.files()[0], work.path());
  CurveFileReader reader(work.path());
  OpenCurveFile(reader, file);
  ChartData c = RequireChart(reader, file, *chart);

  // A chart takes one record more than it has curves: with first record 12 and 3 curves the last
  // is 15, four records in all.
  const std::string last = std::to_string(c.firstRecord + static_cast<int>(c.curves.size()));
  std::string out;
  if (args.flag("--json")) {
    std::vector<std::string> curves;
    for (size_t i = 0; i < c.curves.size(); ++i) {
      const CurveData& k = c.curves[i];
      // Each scale limit is given twice, as a number for programs and as the text made by the
      // scale functions that the plain output uses too.
      curves.push_back("{\"curve\":" + std::to_string(i + 1) + ",\"name\":" + JsonString(FieldText(k.name)) +
                       ",\"scaleLow\":" + JsonValue(k.scaleLow) + ",\"scaleHigh\":" + JsonValue(k.scaleHigh) +
                       ",\"scaleLowText\":" + JsonString(ScaleLowText(k.scaleLow)) +
                       ",\"scaleHighText\":" + JsonString(ScaleHighText(k.scaleHigh)) + "}");
    }
    out = "{\"file\":" + JsonString(file.shown()) + ",\"chart\":" + std::to_string(c.chart) +
          ",\"firstRecord\":" + std::to_string(c.firstRecord) + ",\"lastRecord\":" + last + "," + TitlesJson(c) +
          ",\"points\":" + std::to_string(c.pointCount) + "," + XRangeJson(c) + ",\"curves\":" + JsonArray(curves) +
          ",\"pageLetters1\":" + JsonString(FieldText(c.letters1)) +
          ",\"pageLetters2\":" + JsonString(FieldText(c.letters2)) + "}\n";
  } else {
    // An empty chart shows "-" for its x range, where the JSON form has null.
    out = "file      " + file.shown() + "\nchart     " + std::to_string(c.chart) + " (records " +
          std::to_string(c.firstRecord) + ".." + last + ")\ntitle 1   " + FieldText(c.title1) + "\ntitle 2   " +
          FieldText(c.title2) + "\npoints    " + std::to_string(c.pointCount) + "\nx range   " +
          (c.points < 1 ? std::string("-") : ValueText(c.xLow) + " .. " + ValueText(c.xHigh)) + "\ncurves    " +
          std::to_string(c.curves.size()) + "\n";
    if (!c.curves.empty()) out += "   curve  low       high      name\n";
    for (size_t i = 0; i < c.curves.size(); ++i) {
      const CurveData& k = c.curves[i];
      // Curves are numbered from 1. Width 8 ends the number under the word "curve" of the heading,
      // which then leaves eight characters for each scale text; those are not padded here.
      out += Padded(std::to_string(i + 1), 8) + "  " + ScaleLowText(k.scaleLow) + "  " + ScaleHighText(k.scaleHigh) +
             "  " + FieldText(k.name) + "\n";
    }
    out += "page 1    " + FieldText(c.letters1) + "\npage 2    " + FieldText(c.letters2) + "\n";
  }
  WriteStandardOutput(out);
  return ExitOk;
}

}  // namespace cv::datatool
