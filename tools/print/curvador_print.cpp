// curvador-print: a printer or plotter stream that an earlier run wrote to a file (LPT1.PRN,
// COM1.PLT) read by the virtual printer or plotter into PDF, PNG or SVG pages.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "devices/document_files.h"
#include "devices/paper.h"
#include "devices/plotter.h"
#include "devices/printer.h"

namespace {

constexpr const char* Usage =
    "usage: curvador-print [--printer|--plotter] [--paper=continuous|a4|letter] INPUT OUTPUT\n"
    "  INPUT   a printer stream (LPT1.PRN) or a plotter stream (COM1.PLT); - reads standard input\n"
    "  OUTPUT  NAME.pdf, NAME.png or NAME.svg; an existing file is never overwritten (NAME-001.pdf\n"
    "          ... is taken instead), and a number field such as page-%03d.png gives every page\n"
    "          a file of its own\n"
    "The device is the one the option names, else the printer for a name ending in .PRN and the\n"
    "plotter for one ending in .PLT; each plot of a plotter file (each IN) is a page.\n"
    "--paper: the printer's continuous paper, 10 x 11 inches (the default), or each sheet laid\n"
    "whole on an A4 or Letter page.\n";

enum class Device { Printer, Plotter };

std::optional<Device> DeviceOfName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  auto endsWith = [&](const char* e) {
    const size_t n = std::strlen(e);
    return upper.size() >= n && upper.compare(upper.size() - n, n, e) == 0;
  };
  if (endsWith(".PRN")) return Device::Printer;
  if (endsWith(".PLT") || endsWith(".HPGL") || endsWith(".HGL")) return Device::Plotter;
  return std::nullopt;
}

template <typename DeviceType>
void Feed(std::FILE* in, const std::string& inName, DeviceType& device) {
  char buffer[1 << 16];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    device.Write(reinterpret_cast<const uint8_t*>(buffer), n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(in)) throw cv::DeviceError("cannot read '" + inName + "': " + std::strerror(errno), errno);
  device.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Device> device;
  cv::PrinterPaper paper = cv::PrinterPaper::Continuous;
  std::string files[2];
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--printer") {
      device = Device::Printer;
    } else if (arg == "--plotter") {
      device = Device::Plotter;
    } else if (arg.rfind("--paper=", 0) == 0 && cv::PrinterPaperNamed(arg.substr(8))) {
      paper = *cv::PrinterPaperNamed(arg.substr(8));
    } else if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (count < 2 && (arg == "-" || arg.rfind("--", 0) != 0)) {
      files[count++] = arg;
    } else {
      std::cerr << Usage;
      return 2;
    }
  }
  if (count != 2) {
    std::cerr << Usage;
    return 2;
  }
  if (!device) device = DeviceOfName(files[0]);
  if (!device) {
    std::cerr << "curvador-print: say --printer or --plotter for '" << files[0] << "'\n";
    return 2;
  }
  std::unique_ptr<cv::DocumentWriter> writer;
  try {
    // The documents go on disk when each is whole: a conversion needs no page on disk before the
    // next one.
    writer = cv::OpenDocumentFiles(files[1], 200, false);
  } catch (const std::invalid_argument& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    return 2;
  }
  std::FILE* in = files[0] == "-" ? stdin : std::fopen(files[0].c_str(), "rb");
  if (!in) {
    std::cerr << "curvador-print: cannot open '" << files[0] << "': " << std::strerror(errno) << "\n";
    return 1;
  }
  int code = 0;
  try {
    if (*device == Device::Printer) {
      std::optional<cv::OnPaperSink> onPaper;
      if (auto page = cv::PaperPage(paper, false)) onPaper.emplace(*writer, *page);
      cv::VirtualPrinter printer(onPaper ? static_cast<cv::PageSink&>(*onPaper) : *writer);
      Feed(in, files[0], printer);
    } else {
      cv::PlotterOptions options;
      options.sheetPerInitialise = true;
      cv::VirtualPlotter plotter(*writer, options);
      Feed(in, files[0], plotter);
    }
  } catch (const cv::DeviceError& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    code = 1;
  }
  if (in != stdin) std::fclose(in);
  const auto& written = static_cast<cv::FileDocumentSink&>(writer->sink()).files();
  for (const std::string& name : written) std::cout << name << "\n";
  if (code == 0 && written.empty()) std::cerr << "curvador-print: nothing was printed on any page\n";
  return code;
}
