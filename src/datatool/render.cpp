// render: one page of a chart drawn by the program itself, run headless: the preview's graphics
// screen as PNG, or the plot the program sends to the plotter laid on a page by the virtual
// plotter as SVG or PDF.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/session.h"
#include "datatool/tool.h"
#include "devices/document.h"
#include "devices/plotter.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

const std::string DataName = "CHART.CVD";
const std::string PlotterName = "COM1.PLT";  // where the program's plotter port COM1 writes

const std::pair<const char*, VideoAdapter> VideoModes[] = {{"vga", VideoAdapter::Vga},
                                                           {"ega", VideoAdapter::Ega},
                                                           {"cga", VideoAdapter::Cga},
                                                           {"herc", VideoAdapter::Hercules},
                                                           {"att", VideoAdapter::Att}};

VideoAdapter VideoOf(const Args& args) {
  std::vector<std::string> names;
  for (const auto& [name, adapter] : VideoModes) names.push_back(name);
  std::string chosen = args.choice("--video", names).value_or("vga");
  for (const auto& [name, adapter] : VideoModes)
    if (chosen == name) return adapter;
  return VideoAdapter::Vga;
}

DocumentFormat FormatOf(const Args& args, const std::string& output) {
  if (auto word = args.choice("--format", {"png", "svg", "pdf"}))
    return *word == "png" ? DocumentFormat::Png : *word == "svg" ? DocumentFormat::Svg : DocumentFormat::Pdf;
  if (auto format = DocumentFormatOfName(output)) return *format;
  throw UsageError("the output's name ends in .png, .svg or .pdf, or --format says which");
}

class KeptDocument : public DocumentSink {
 public:
  std::string bytes;
  void Update(std::string_view b) override { bytes = b; }
  void Append(std::string_view b) override { bytes += b; }
  void Close() override {}
};

// The plotter stream on an A4 or A3 sheet of the virtual plotter.
std::string PlottedPage(const std::string& stream, DocumentFormat format) {
  DocumentOptions options;
  options.format = format;
  DocumentWriter writer(std::make_unique<KeptDocument>(), options);
  VirtualPlotter plotter(writer);
  plotter.Write(stream);
  plotter.Finish();
  return static_cast<KeptDocument&>(writer.sink()).bytes;
}

}  // namespace

int RunRender(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--chart", true},
                        {"--page", true},
                        {"--video", true},
                        {"--format", true},
                        {"--output", true, "-o"},
                        {"--resources", true}});
  args.RequireFiles(1, 1, "one curve data file");
  std::optional<int> chart = args.integer("--chart", 1, ChartsPerFile);
  if (!chart) throw UsageError("--chart N is needed");
  const int page = args.integer("--page", 1, 2).value_or(1);
  std::optional<std::string> output = args.value("--output");
  if (!output) throw UsageError("-o OUT.png, OUT.svg or OUT.pdf is needed");
  const DocumentFormat format = FormatOf(args, *output);
  const VideoAdapter video = VideoOf(args);
  fs::path resources = FindResources(args.value("--resources"));

  const Output out(*output);
  TempFolder work;
  DataFileArgument file(args.files()[0], work.path());
  out.RequireOtherThan(file.path());
  {
    // The program would stop on a chart it cannot take up; say so before running it.
    CurveFileReader reader(work.path());
    OpenCurveFile(reader, file);
    RequireChart(reader, file, *chart);
  }
  CopyResources(resources, work.path());
  CopyInput(file.path(), (work.path() / DataName).string(), CurveFileLimit);
  const bool plot = format != DocumentFormat::Png;
  // The chart number's field holds two characters: typed from its start, right-aligned.
  const std::string number = (*chart < 10 ? " " : "") + std::to_string(*chart);
  std::string keys = "<ENTER>" + DataName + "<DOWN><HOME>" + number + "<ENTER><ENTER>";
  if (page == 2) keys += "<PGDN>";
  if (plot) keys += "<F10>";
  ProgramRunResult run = RunProgramWithKeys(work.path(), keys, video);
  if (run.errorCode)
    throw DataError(file.shown() + ": chart " + std::to_string(*chart) + ": the program stops: Runtime error " +
                    std::to_string(*run.errorCode) + ": " + run.errorDetail);
  if (!run.scriptUsedUp || !run.lastWaitInGraphics || run.pictures.empty())
    throw DataError(file.shown() + ": chart " + std::to_string(*chart) + ": the program did not show the chart (" +
                    run.statusLine + ")");
  if (!plot) {
    out.Write(run.pictures.back());
    return ExitOk;
  }
  std::string stream = ReadInput((work.path() / PlotterName).string());
  std::string document = PlottedPage(stream, format);
  if (document.empty()) throw DataError(file.shown() + ": chart " + std::to_string(*chart) + ": the plot drew nothing");
  out.Write(document);
  return ExitOk;
}

}  // namespace cv::datatool
