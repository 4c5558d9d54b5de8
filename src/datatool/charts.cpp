/*
 * Loads charts by running the program's own work-file builder on a Program whose scripted front
 * end has no keys. The reader keeps that Program for its whole life. Open attaches the data file,
 * and each Load resets the chart state, runs the builder and copies the results out of the shared
 * state and record buffers. Run-time errors arrive as exceptions and leave as ReadFailure values.
 */
#include "datatool/charts.h"

#include <cerrno>
#include <cstring>

#include "program/program.h"
#include "curvedata/curvedata.h"
#include "curvedata/record_io.h"
#include "datatool/session.h"
#include "platform/system/run_error.h"

namespace cv::datatool {
namespace {

std::vector<float> Cells(const CurveRecord& record) {
  std::vector<float> cells(CellsPerRecord);
  // Record cells count from 1 and the vector from 0, so cell 1536 lands at index 1535.
  for (int j = 1; j <= CellsPerRecord; ++j) cells[static_cast<size_t>(j - 1)] = RecordCell(record, j);
  return cells;
}

ReadFailure FailureOf(const RuntimeErrorException& e) { return ReadFailure{e.code, e.what()}; }

}  // namespace

CurveFileReader::CurveFileReader(const std::filesystem::path& workFolder)
    : platform_(std::make_unique<Platform>(std::make_unique<ScriptedFrontend>(std::vector<ScriptKey>{}), PortTargets{},
                                           VideoAdapter::Vga)),
      program_(std::make_unique<Program>(*platform_)) {
  // Created before any Load, just as the scale form creates its work file before the builder runs.
  program_->files.WorkFile.CreateOwn((workFolder / WorkFileName).string(), CurveRecordSize);
}

// Defined here because unique_ptr needs the complete types to delete them. The Program was built
// on the Platform, so it goes first.
CurveFileReader::~CurveFileReader() {
  program_.reset();
  platform_.reset();
}

std::optional<ReadFailure> CurveFileReader::Open(const std::string& name) {
  int code = program_->files.DataFile.TryOpen(name, CurveRecordSize, RecordFile::Mode::ReadOnly);
  if (code == 0) return std::nullopt;
  return ReadFailure{code, "cannot open: " + std::string(std::strerror(errno))};
}

void CurveFileReader::Close() {
  if (program_->files.DataFile.IsOpen()) program_->files.DataFile.Close();
}

long CurveFileReader::RecordCount() { return program_->files.DataFile.RecordCount(); }

std::optional<ReadFailure> CurveFileReader::ReadDirectory() {
  try {
    ReadRequiredRecord(program_->files.DataFile, DirectoryRecord, program_->buffers.DirectoryBuffer, "chart directory");
  } catch (const RuntimeErrorException& e) {
    return FailureOf(e);
  }
  return std::nullopt;
}

ChartLoad CurveFileReader::Load(int chart) {
  Program& p = *program_;
  // Every chart is taken up as the first chart of a freshly opened file.
  p.chart = ChartDefinition{};
  p.builder = BuilderState{};
  ChartLoad load;
  try {
    BuildWorkFile(p.chart, p.buffers, p.builder, p.files, chart);
    // Noted before the presence test, so an absent chart still reports its entry, with neither
    // chart nor failure set.
    load.firstRecord = ChartDirectory{p.buffers.DirectoryBuffer}.firstRecord(chart);
    if (!DirectoryHoldsChart(p.buffers, chart)) return load;
    ChartDirectory directory{p.buffers.DirectoryBuffer};
    ChartHeader header{p.buffers.HeaderBuffer};
    ChartData c;
    c.chart = chart;
    c.firstRecord = directory.firstRecord(chart);
    c.recordCount = directory.recordCount(chart);
    c.chartMark = directory.chartMark(chart);
    c.title1 = header.title1().str();
    c.title2 = header.title2().str();
    c.pointCount = header.pointCount();
    // The length of x and of y() follows the program's count, not the header's pointCount.
    c.points = p.chart.ChartPointCount;
    c.xLow = p.chart.DataXLow;
    c.xHigh = p.chart.DataXHigh;
    c.letters1 = header.curveLetters1().str();
    c.letters2 = header.curveLetters2().str();
    for (int j = 1; j <= c.points; ++j) c.x.push_back(p.chart.XValues[j]);
    CurveRecord record;
    for (int i = 1; i <= p.chart.CurveCount; ++i) {
      // Curve i lies i records after the chart's header record: with firstRecord 4, curve 2 is
      // record 6.
      ReadRequiredRecord(p.files.DataFile, c.firstRecord + i, record, "curve " + std::to_string(i));
      c.curves.push_back(CurveData{header.curveName(i).str(), p.chart.ScaleLow[i], p.chart.ScaleHigh[i],
                                   Cells(record)});
    }
    // Set only once every curve is read, so an error midway leaves the load without a chart.
    load.chart = std::move(c);
  } catch (const RuntimeErrorException& e) {
    load.failure = FailureOf(e);
    // The builder can throw before the entry is noted above, so it is taken here for the message.
    load.firstRecord = ChartDirectory{p.buffers.DirectoryBuffer}.firstRecord(chart);
  }
  return load;
}

std::vector<float> CurveFileReader::AbscissaCells() const { return Cells(program_->buffers.AbscissaBuffer); }

}  // namespace cv::datatool
