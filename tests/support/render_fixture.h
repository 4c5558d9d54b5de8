#pragma once
// A fresh Program on a headless platform in a scratch folder of its own, with the printer and
// the two serial ports written to files there, and helpers to fill the chart state and the
// work file of a small chart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/views.h"
#include "platform/ports/sinks.h"
#include "platform/values/numbers.h"
#include "render/hpgl.h"
#include "render/render.h"
#include "render/screen_device.h"

namespace cv::rendertest {

class SilentFrontend : public Frontend {
 public:
  void WaitForKey(Platform&) override { throw ProgramExit{254}; }
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

// Keeps every byte written to it and counts the flushes.
class CaptureSink : public ByteSink {
 public:
  std::string* bytes;
  int* flushes;
  CaptureSink(std::string* b, int* f) : bytes(b), flushes(f) {}
  void Write(std::string_view s) override { bytes->append(s); }
  void Flush() override { ++*flushes; }
  void Close() override {}
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// An integer right-aligned with blanks in `width` columns, written out for the expectations.
inline std::string Padded(long v, size_t width) {
  std::string digits = std::to_string(v);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

inline std::string Etx() { return std::string(1, '\x03'); }

class RenderFixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::filesystem::path previous;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Program> program;
  std::string plotted;
  int flushes = 0;

  void SetUp() override {
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "curvador-render-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
    PortTargets targets;
    targets.lpt1 = (dir / "LPT1.PRN").string();
    targets.com1 = (dir / "COM1.PLT").string();
    targets.com2 = (dir / "COM2.PLT").string();
    platform = std::make_unique<Platform>(std::make_unique<SilentFrontend>(), targets, VideoAdapter::Vga);
    program = std::make_unique<Program>(*platform);
    program->options.CurvePen = "12345";
  }

  void TearDown() override {
    program.reset();
    platform.reset();
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  Program& p() { return *program; }

  // The page, the devices and the plotter run as the preview makes them of the Program.
  ChartPage Page() { return ChartPageOf(p()); }
  ScreenDevice Screen() {
    return ScreenDevice(p().platform.graphics, p().render, p().settings, p().display.HighResScreen());
  }
  std::string_view Port() { return p().options.PlotterPort.view(); }
  PlotterDevice Plotter() { return PlotterDevice(p().render, p().options.CurvePen, Port()); }
  void PlotChartOnPort() {
    PlotChart(Page(), p().render, p().options.CurvePen, Port(), p().platform.OpenSerial(std::string(Port())));
  }

  // Graphics started on `adapter`, with the resolution flags that graphics start-up sets.
  void StartScreen(VideoAdapter adapter) {
    ASSERT_EQ(p().platform.graphics.Start(adapter), 0);
    p().display.Resolution = p().platform.graphics.MaxY() != 199 ? GraphicsResolution::High : GraphicsResolution::Low;
  }

  // The page on the graphics screen and on the plotter.
  void DrawOnScreen() {
    ScreenDevice screen = Screen();
    DrawChart(Page(), p().render, screen);
  }
  void DrawOnPlotter() {
    PlotterDevice plotter = Plotter();
    DrawChart(Page(), p().render, plotter);
  }

  // The plotter channel of a DrawChart on the plotter, kept in `plotted`.
  void CapturePlotter() { p().render.PlotterFile = std::make_unique<CaptureSink>(&plotted, &flushes); }

  // The frame rows that a screen run on a 480-line screen leaves for the plot.
  void FrameOf480Lines() {
    p().render.FrameTop = 42;
    p().render.FrameBottom = 390;
  }

  void SetXValues(const std::vector<float>& xs) {
    p().chart.ChartPointCount = static_cast<int16_t>(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) p().chart.XValues[static_cast<int>(i) + 1] = xs[i];
  }

  void SetPage(std::string_view letters) {
    p().chart.ActiveCount = static_cast<int16_t>(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) p().chart.ActiveLetters[static_cast<int>(i) + 1] = letters[i];
  }

  // CURVADOR.WRK with records 0..10; record n holds the y values given for curve n.
  void WriteWorkFile(const std::vector<std::pair<int, std::vector<float>>>& curves) {
    std::vector<CurveRecord> records(11);
    for (const auto& [n, ys] : curves)
      for (size_t i = 0; i < ys.size(); ++i) PutFloat(records[static_cast<size_t>(n)].data() + 4 * i, ys[i]);
    std::ofstream out(dir / "CURVADOR.WRK", std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.data()), CurveRecordSize);
  }

  void OpenWorkFile() { p().files.WorkFile.Open("CURVADOR.WRK", CurveRecordSize, RecordFile::Mode::ReadOnly); }

  std::string Printed() {
    p().platform.printer().Flush();
    return ReadFileBytes(dir / "LPT1.PRN");
  }
};

}  // namespace cv::rendertest
