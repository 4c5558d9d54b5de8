// A hardcopy and a plot reach their buffered ports in a few large writes, byte for byte the
// stream that goes out one command at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/hardcopy.h"
#include "platform/ports/sinks.h"
#include "render/hpgl.h"
#include "render/render.h"
#include "render/screen_device.h"
#include "support/render_fixture.h"

namespace cv::rendertest {
namespace {

// Keeps every write it gets, one entry each: what reaches the target's write calls.
class WriteLog : public ByteSink {
 public:
  explicit WriteLog(std::vector<std::string>& writes) : writes_(writes) {}
  void Write(std::string_view bytes) override { writes_.emplace_back(bytes); }
  void Flush() override {}
  void Close() override {}

 private:
  std::vector<std::string>& writes_;
};

std::string Joined(const std::vector<std::string>& writes) {
  std::string all;
  for (const std::string& w : writes) all += w;
  return all;
}

// Writes of a buffered port: every one a full block but the last.
void ExpectBlocks(const std::vector<std::string>& writes) {
  for (size_t i = 0; i + 1 < writes.size(); ++i) EXPECT_GE(writes[i].size(), DeviceBlockSize) << i;
  const size_t total = Joined(writes).size();
  EXPECT_LE(writes.size(), total / DeviceBlockSize + 1) << total << " bytes";
}

class RenderDeviceBlocks : public RenderFixture {
 protected:
  // Five curves of 1535 points on page 1.
  void LargeChart() {
    const int points = 1535;
    std::vector<float> xs(points);
    for (int i = 0; i < points; ++i) xs[static_cast<size_t>(i)] = static_cast<float>(i);
    SetXValues(xs);
    p().options.XFrom = 0;
    p().options.XTo = points - 1;
    SetPage("ABCDE");
    std::vector<std::pair<int, std::vector<float>>> curves;
    for (int n = 1; n <= 5; ++n) {
      p().chart.ScaleLow[n] = -1;
      p().chart.ScaleHigh[n] = 1;
      std::vector<float> ys(points);
      for (int i = 0; i < points; ++i) ys[static_cast<size_t>(i)] = std::sin(static_cast<float>(i * n) / 100.0f);
      curves.emplace_back(n, ys);
    }
    WriteWorkFile(curves);
    FrameOf480Lines();
  }

  // The plot of page 1 as it reaches `port`.
  void PlotInto(std::unique_ptr<ByteSink> port) {
    p().render.PlotterFile = std::move(port);
    p().render.PenText = "1";
    WritePlotterHeader(p().render, Port());
    OpenWorkFile();
    PlotterDevice plotter = Plotter();
    DrawChart(Page(), p().render, plotter);
    p().files.WorkFile.Close();
    p().render.PlotterFile->Close();
    p().render.PlotterFile.reset();
  }
};

TEST_F(RenderDeviceBlocks, APlotGoesOutInBlocks) {
  LargeChart();
  std::vector<std::string> groups, blocks;
  PlotInto(std::make_unique<WriteLog>(groups));
  PlotInto(MakeBufferedSink(std::make_unique<WriteLog>(blocks)));
  const std::string stream = Joined(groups);
  ASSERT_GT(stream.size(), DeviceBlockSize) << "the chart fills more than one block";
  EXPECT_EQ(Joined(blocks), stream);
  ExpectBlocks(blocks);
  EXPECT_GT(groups.size(), 5000u) << "one write per group without the buffer";
}

TEST_F(RenderDeviceBlocks, AHardcopyGoesOutInBlocks) {
  LargeChart();
  StartScreen(VideoAdapter::Vga);
  OpenWorkFile();
  ScreenDevice screen = Screen();
  DrawChart(Page(), p().render, screen);
  p().files.WorkFile.Close();
  std::vector<std::string> bands, blocks;
  WriteLog direct(bands);
  PrintScreen(p().platform.graphics, direct, Hardcopy480Layout, 2, 'D');
  auto printer = MakeBufferedSink(std::make_unique<WriteLog>(blocks));
  PrintScreen(p().platform.graphics, *printer, Hardcopy480Layout, 2, 'D');
  printer->Flush();
  const std::string stream = Joined(bands);
  EXPECT_EQ(stream.size(), 3u + 80u * 985u);
  EXPECT_EQ(Joined(blocks), stream);
  ExpectBlocks(blocks);
}

}  // namespace
}  // namespace cv::rendertest
