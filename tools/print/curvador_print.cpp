// curvador-print: a printer or plotter stream that an earlier run wrote to a file (LPT1.PRN,
// COM1.PLT) read by the virtual printer or plotter into PDF, PNG or SVG pages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/document_files.h"
#include "devices/plotter.h"
#include "devices/printer.h"

namespace {

constexpr const char* Usage =
    "usage: curvador-print [--printer|--plotter] INPUT OUTPUT\n"
    "  INPUT   a printer stream (LPT1.PRN) or a plotter stream (COM1.PLT); - reads standard input\n"
    "  OUTPUT  NAME.pdf, NAME.png or NAME.svg; an existing file is never overwritten (NAME-001.pdf\n"
    "          ... is taken instead), and a number field such as page-%03d.png gives every page\n"
    "          a file of its own; a character device or named pipe is written as it stands\n"
    "The device is the one the option names, else the printer for a name ending in .PRN and the\n"
    "plotter for one ending in .PLT; each plot of a plotter file (each IN) is a page.\n";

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

// Whether `name` is a character device or a named pipe, which is written as it stands.
bool IsStream(const std::string& name) {
  struct stat st{};
  return ::stat(name.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

// Documents sent one after the other to a device or a pipe, each once it is complete.
class StreamDocumentSink : public cv::DocumentSink {
 public:
  explicit StreamDocumentSink(std::string name) : name_(std::move(name)) {
    fd_ = ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw cv::DeviceError(cv::FileFailure("cannot open", name_, errno), errno);
  }
  ~StreamDocumentSink() override { ::close(fd_); }
  void Update(std::string_view bytes) override { document_ = bytes; }
  void Close() override {
    if (document_.empty()) return;
    cv::WriteAll(fd_, document_, name_);
    document_.clear();
    wrote_ = true;
  }
  std::vector<std::string> files() const { return wrote_ ? std::vector<std::string>{name_} : std::vector<std::string>{}; }

 private:
  std::string name_;
  int fd_ = -1;
  std::string document_;
  bool wrote_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<Device> device;
  std::string files[2];
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--printer") {
      device = Device::Printer;
    } else if (arg == "--plotter") {
      device = Device::Plotter;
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
  const StreamDocumentSink* stream = nullptr;
  try {
    if (IsStream(files[1])) {
      auto format = cv::DocumentFormatOfName(files[1]);
      if (!format) throw std::invalid_argument("document name '" + files[1] + "': not .pdf, .png or .svg");
      auto sink = std::make_unique<StreamDocumentSink>(files[1]);
      stream = sink.get();
      cv::DocumentOptions options;
      options.format = *format;
      writer = std::make_unique<cv::DocumentWriter>(std::move(sink), options);
    } else {
      writer = cv::OpenDocumentFiles(files[1]);
      cv::RemoveLeftovers(cv::DocumentNames(files[1]).Folder());
    }
  } catch (const std::invalid_argument& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    return 2;
  } catch (const cv::DeviceError& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    return 1;
  }
  std::FILE* in = files[0] == "-" ? stdin : std::fopen(files[0].c_str(), "rb");
  if (!in) {
    std::cerr << "curvador-print: cannot open '" << files[0] << "': " << std::strerror(errno) << "\n";
    return 1;
  }
  int code = 0;
  try {
    if (*device == Device::Printer) {
      cv::VirtualPrinter printer(*writer);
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
  const std::vector<std::string> written =
      stream ? stream->files() : static_cast<cv::FileDocumentSink&>(writer->sink()).files();
  for (const std::string& name : written) std::cout << name << "\n";
  if (code == 0 && written.empty()) std::cerr << "curvador-print: nothing was printed on any page\n";
  return code;
}
