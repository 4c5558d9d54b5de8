// check: every record the program reads, read by the program's own code; per file, what the
// program would stop on (its run-time error) and what it would take silently but a user should
// know: points beyond the count, values that are not numbers or infinite, names with control
// characters, charts that share records.
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/text.h"
#include "datatool/tool.h"

namespace cv::datatool {
namespace {

// Gathers the complaints about one file as finished lines. It keeps a reference to the file
// argument, which must therefore outlive it.
class Findings {
 public:
  explicit Findings(const DataFileArgument& file) : file_(file) {}
  void Add(const std::string& where, const std::string& what) {
    // An empty `where` drops the middle part, giving "FILE: what" instead of "FILE: where: what".
    lines_ += file_.shown() + (where.empty() ? "" : ": " + where) + ": " + what + "\n";
    ++count_;
  }
  int count() const { return count_; }
  const std::string& lines() const { return lines_; }

 private:
  const DataFileArgument& file_;
  std::string lines_;
  int count_ = 0;
};

std::string ChartWhere(int chart, int record) {
  return "chart " + std::to_string(chart) + " (record " + std::to_string(record) + ")";
}

// Values of cells 1..points that are not finite.
void CheckValues(Findings& f, const std::string& where, const std::vector<float>& cells, int points) {
  // `first` is set only when the count is still 0, so cells 1.0, NaN, infinity with three points
  // give bad = 2 and first = 2. With bad at 0, `first` stays 0 and must not be used as an index.
  int bad = 0, first = 0;
  for (int j = 1; j <= points && j <= static_cast<int>(cells.size()); ++j)
    if (!std::isfinite(cells[static_cast<size_t>(j - 1)]) && bad++ == 0) first = j;
  if (bad > 0)
    f.Add(where, std::to_string(bad) + (bad == 1 ? " value is" : " values are") +
                     " not a finite number (the first at point " + std::to_string(first) + ": " +
                     ValueText(cells[static_cast<size_t>(first - 1)]) + "); the program leaves such points out");
}

// Values other than zero in the cells behind the first `points`.
void CheckBeyond(Findings& f, const std::string& where, const std::vector<float>& cells, int points) {
  // The scan starts one cell behind the last counted point, so a full record of points leaves
  // nothing to look at. A NaN compares unequal to 0 and is counted as well.
  int beyond = 0, first = 0;
  for (int j = points + 1; j <= static_cast<int>(cells.size()); ++j)
    if (cells[static_cast<size_t>(j - 1)] != 0 && beyond++ == 0) first = j;
  if (beyond > 0)
    f.Add(where, std::to_string(beyond) + (beyond == 1 ? " value" : " values") + " other than 0 beyond the " +
                     std::to_string(points) + " points of the count (the first in cell " + std::to_string(first) +
                     "); the program never shows them");
}

// Reports the first control character of a field and stops there, so one damaged name yields one
// line.
void CheckText(Findings& f, const std::string& where, const std::string& field, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned conversion, code page 437 characters from 128 up could turn negative
    // and pass for control characters.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", c);
      f.Add(where, field + " holds control character " + std::string(code) + " at position " + std::to_string(i + 1));
      return;
    }
  }
}

// Compares what the header and directory claim with what the program took. These are findings on a
// chart that did load; charts that fail to load are reported by CheckFile.
void CheckChart(Findings& f, const ChartData& c) {
  const std::string where = ChartWhere(c.chart, c.firstRecord);
  const int curves = static_cast<int>(c.curves.size());
  if (c.firstRecord == AbscissaRecordNumber) f.Add(where, "its header is record 1, the record of the x values");
  // A chart takes one record for its header and one per curve, so three curves should have a
  // directory count of 4.
  if (c.recordCount != curves + 1)
    f.Add(where, "the directory gives it " + std::to_string(c.recordCount) + " records; its " + std::to_string(curves) +
                     " curves and header take " + std::to_string(curves + 1));
  // The header's own count is tested here, because c.points is already limited to the cells of a
  // record.
  if (c.pointCount > CellsPerRecord)
    f.Add(where, "pointCount " + std::to_string(c.pointCount) + " is beyond the " + std::to_string(CellsPerRecord) +
                     " cells of a record; the program takes " + std::to_string(CellsPerRecord));
  CheckText(f, where, "title 1", c.title1);
  CheckText(f, where, "title 2", c.title2);
  CheckValues(f, "chart " + std::to_string(c.chart) + ", x values (record 1)", c.x, c.points);
  for (int i = 1; i <= curves; ++i) {
    const CurveData& k = c.curves[static_cast<size_t>(i - 1)];
    const std::string curve = "chart " + std::to_string(c.chart) + ", curve " + std::to_string(i) + " (record " +
                              std::to_string(c.firstRecord + i) + ")";
    CheckText(f, where, "the name of curve " + std::to_string(i), k.name);
    if (!std::isfinite(k.scaleLow) || !std::isfinite(k.scaleHigh))
      f.Add(where, "the scale of curve " + std::to_string(i) + " (" + ValueText(k.scaleLow) + " to " +
                       ValueText(k.scaleHigh) + ") is not finite; the chart form refuses it until one is typed");
    CheckValues(f, curve, k.cells, c.points);
    CheckBeyond(f, curve, k.cells, c.points);
  }
}

// Charts whose records overlap: writing one (F7) changes the other.
void CheckOverlaps(Findings& f, const std::vector<ChartData>& charts) {
  for (size_t a = 0; a < charts.size(); ++a)
    for (size_t b = a + 1; b < charts.size(); ++b) {
      const ChartData &p = charts[a], &q = charts[b];
      // Ends are inclusive and come from the curves actually loaded, not from the directory's
      // record count. A header in record 2 with three curves covers 2..5, so a chart starting at 5
      // overlaps it and one starting at 6 does not.
      int pEnd = p.firstRecord + static_cast<int>(p.curves.size());
      int qEnd = q.firstRecord + static_cast<int>(q.curves.size());
      if (p.firstRecord <= qEnd && q.firstRecord <= pEnd)
        f.Add("", "charts " + std::to_string(p.chart) + " (records " + std::to_string(p.firstRecord) + ".." +
                      std::to_string(pEnd) + ") and " + std::to_string(q.chart) + " (records " +
                      std::to_string(q.firstRecord) + ".." + std::to_string(qEnd) + ") share records");
    }
}

// Goes from the file as a whole to the directory, then to each chart, then to what the charts
// share. A file that cannot be opened or whose directory cannot be read ends the check early, as
// nothing further can be located.
void CheckFile(CurveFileReader& reader, const DataFileArgument& file, Findings& f) {
  if (auto failure = reader.Open(file.path())) return f.Add("", failure->detail);
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file.path(), ec);
  // Records count from 0, so the quotient is the number of the incomplete record: three whole
  // records and 10 bytes end inside record 3. The check still goes on, since charts in the whole
  // records may be readable.
  if (!ec && bytes % CurveRecordSize != 0)
    f.Add("", "the file ends inside record " + std::to_string(bytes / CurveRecordSize) + " (" +
                  std::to_string(bytes % CurveRecordSize) + " of its " + std::to_string(CurveRecordSize) + " bytes)");
  if (auto failure = reader.ReadDirectory()) {
    f.Add("chart directory (record 0)", "the program stops on it: " + file.Shown(failure->Message()));
    reader.Close();
    return;
  }
  std::vector<ChartData> charts;
  int points = 0;
  for (int n = 1; n <= ChartsPerFile; ++n) {
    // A load has three outcomes: a failure is reported and the loop goes on to the next chart, an
    // absent chart is skipped silently, and a loaded one is checked and kept for the overlap test.
    ChartLoad load = reader.Load(n);
    if (load.failure)
      f.Add(ChartWhere(n, load.firstRecord), "the program stops on it: " + file.Shown(load.failure->Message()));
    if (!load.chart) continue;
    CheckChart(f, *load.chart);
    // Has to be read before the chart is moved into the list.
    points = std::max(points, load.chart->points);
    charts.push_back(std::move(*load.chart));
  }
  CheckOverlaps(f, charts);
  // With no chart loaded, `points` is still 0 and every x value other than zero would be reported.
  if (!charts.empty()) {
    // The x values beyond the longest chart belong to none of them.
    CheckBeyond(f, "x values (record 1)", reader.AbscissaCells(), points);
  }
  reader.Close();
}

}  // namespace

int RunCheck(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--quiet", false, "-q"}});
  args.RequireFiles(1, SIZE_MAX, "one or more curve data files");
  // Declared before the reader so that it is destroyed after it; the reader's work file lies in
  // this folder.
  TempFolder work;
  // One reader serves all the files in turn, which is why CheckFile closes the data file on each
  // path that follows a successful open.
  CurveFileReader reader(work.path());
  int troubled = 0;
  std::string out;
  for (const std::string& name : args.files()) {
    DataFileArgument file(name, work.path());
    Findings findings(file);
    CheckFile(reader, file, findings);
    if (findings.count() > 0) {
      ++troubled;
      out += findings.lines();
    } else if (!args.flag("--quiet")) {
      out += file.shown() + ": ok\n";
    }
    // Passing the text on once it exceeds 65,536 characters keeps a long list of files from piling
    // up in memory.
    if (out.size() > (1 << 16)) {
      WriteStandardOutput(out);
      out.clear();
    }
  }
  WriteStandardOutput(out);
  // One file with findings is enough for the data problem status, even with --quiet.
  return troubled > 0 ? ExitDataProblem : ExitOk;
}

}  // namespace cv::datatool
