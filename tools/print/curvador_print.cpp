// curvador-print: a printer or plotter stream that an earlier run wrote to a file (LPT1.PRN,
// COM1.PLT) read by the virtual printer or plotter into PDF, PNG or SVG pages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/document_files.h"
#include "devices/paper.h"
#include "devices/plotter.h"
#include "devices/printer.h"
#include "platform/system/input_files.h"

namespace {

// Goes to standard output with exit code 0 when help is asked for, and to standard error with exit
// code 2 when the arguments are wrong.
constexpr const char* Usage =
    "usage: curvador-print [--printer|--plotter] [--paper=continuous|a4|letter] [--device-timeout=SECONDS]\n"
    "                      INPUT OUTPUT\n"
    "  INPUT   a printer stream (LPT1.PRN) or a plotter stream (COM1.PLT); - reads standard input;\n"
    "          at most 256 MiB, and a device or named pipe may take SECONDS (default 30, 0 for\n"
    "          no limit) to send each byte\n"
    "  OUTPUT  NAME.pdf, NAME.png or NAME.svg; an existing file is never overwritten (NAME-001.pdf\n"
    "          ... is taken instead), and a number field such as page-%03d.png gives every page\n"
    "          a file of its own; a character device or named pipe is written as it stands\n"
    "The device is the one the option names, else the printer for a name ending in .PRN and the\n"
    "plotter for one ending in .PLT; each plot of a plotter file (each IN) is a page.\n"
    "--paper: the printer's continuous paper, 10 x 11 inches (the default), or each sheet laid\n"
    "whole on an A4 or Letter page.\n";

enum class Device { Printer, Plotter };

// Compares endings without regard to case by raising only a to z, so the locale plays no part:
// "lpt1.prn" becomes "LPT1.PRN" and names the printer. A name with no known ending, "-" for
// standard input among them, gives nullopt, and main then insists on an option.
std::optional<Device> DeviceOfName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  auto endsWith = [&](const char* e) {
    const size_t n = std::strlen(e);
    // The length test must come first: the subtraction is unsigned and would wrap for a name
    // shorter than the ending.
    return upper.size() >= n && upper.compare(upper.size() - n, n, e) == 0;
  };
  if (endsWith(".PRN")) return Device::Printer;
  if (endsWith(".PLT") || endsWith(".HPGL") || endsWith(".HGL")) return Device::Plotter;
  return std::nullopt;
}

// The most an input may hold: a printout of a chart is some 100 KB a page, so this is thousands
// of pages; it ends a device that never ends (/dev/zero) within seconds.
constexpr size_t InputLimit = 256 << 20;

// Pumps the input into the device in blocks of up to 64 KiB. Whatever stops the reading leaves as
// a DeviceError, so Finish is reached only after a proper end of input. DeviceType needs no more
// than Write and Finish.
template <typename DeviceType>
void Feed(int in, const std::string& inName, const cv::InputWait& wait, DeviceType& device) {
  // The code is either an errno value or cv::InputTooLong; both take the same path into the
  // message and the exception.
  const auto failed = [&](int err) {
    return cv::DeviceError("cannot read '" + inName + "': " + cv::InputErrorText(err, InputLimit, wait.timeout), err);
  };
  // A file known to be too long is refused before any of its pages is written.
  struct stat st {};
  // Only a regular file has a size to trust beforehand, standard input redirected from one
  // included. Pipes and devices are left to the running total in the loop.
  if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > InputLimit)
    throw failed(cv::InputTooLong);
  char buffer[1 << 16];
  size_t total = 0;
  for (;;) {
    const ssize_t n = cv::ReadInputBytes(in, buffer, sizeof buffer, wait);
    // The block just read is counted before the device sees it, so nothing past the limit is
    // passed on. Exactly 268435456 bytes are accepted; one more fails. errno has to be taken here,
    // before another call can change it.
    const int err = n < 0 ? errno : total + static_cast<size_t>(n) > InputLimit ? cv::InputTooLong : 0;
    if (err != 0) throw failed(err);
    if (n == 0) break;
    total += static_cast<size_t>(n);
    device.Write(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
  }
  device.Finish();
}

// Whether `name` is a character device or a named pipe, which is written as it stands.
bool IsStream(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

// Documents sent one after the other to a device or a pipe, each once it is complete.
class StreamDocumentSink : public cv::DocumentSink {
 public:
  explicit StreamDocumentSink(std::string name) : name_(std::move(name)) {
    // Opening a named pipe for writing waits until a reader opens it. O_NOCTTY keeps a terminal
    // given as output from becoming the controlling terminal of the process.
    fd_ = ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw cv::DeviceError(cv::FileFailure("cannot open", name_, errno), errno);
  }
  ~StreamDocumentSink() override { ::close(fd_); }
  // Replaces what was gathered so far, where Append extends it; nothing reaches the descriptor
  // before Close.
  void Update(std::string_view bytes) override { document_ = bytes; }
  // A PDF's later pages come as updates appended to it; the stream takes the document whole.
  void Append(std::string_view bytes) override { document_ += bytes; }
  // Clearing the text after the write makes a second Close harmless, and an empty document neither
  // writes nor counts as output.
  void Close() override {
    if (document_.empty()) return;
    cv::WriteAll(fd_, document_, name_);
    document_.clear();
    wrote_ = true;
  }
  // Gives the name once, however many documents went down the stream.
  std::vector<std::string> files() const {
    return wrote_ ? std::vector<std::string>{name_} : std::vector<std::string>{};
  }

 private:
  std::string name_;
  int fd_ = -1;
  std::string document_;
  bool wrote_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<Device> device;
  cv::InputWait wait{std::chrono::seconds(30), -1};
  cv::PrinterPaper paper = cv::PrinterPaper::Continuous;
  std::string files[2];
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--printer") {
      device = Device::Printer;
    } else if (arg == "--plotter") {
      device = Device::Plotter;
    } else if (arg.rfind("--device-timeout=", 0) == 0) {
      if (!cv::ParseDeviceTimeout(arg.substr(17), wait.timeout)) {
        std::cerr << "curvador-print: " << cv::BadDeviceTimeoutText(arg.substr(17)) << "\n" << Usage;
        return 2;
      }
    } else if (arg.rfind("--paper=", 0) == 0 && cv::PrinterPaperNamed(arg.substr(8))) {
      // An unknown paper name fails the condition above, falls through to the last branch as an
      // unrecognised "--" argument and ends in the usage text.
      paper = *cv::PrinterPaperNamed(arg.substr(8));
    } else if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (count < 2 && (arg == "-" || arg.rfind("--", 0) != 0)) {
      // A name may begin with a single dash but not with two; a third name ends in the usage text.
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
  // Borrowed from the sink that the writer comes to own, so it is valid only while the writer
  // lives. Null means the output goes to files.
  const StreamDocumentSink* stream = nullptr;
  try {
    // The output is set up before the input is opened, so a bad output name ends the run with
    // nothing read. An unusable name exits with 2, a device failure with 1.
    if (IsStream(files[1])) {
      auto format = cv::DocumentFormatOfName(files[1]);
      if (!format) throw std::invalid_argument("document name '" + files[1] + "': not .pdf, .png or .svg");
      auto sink = std::make_unique<StreamDocumentSink>(files[1]);
      stream = sink.get();
      cv::DocumentOptions options;
      options.format = *format;
      writer = std::make_unique<cv::DocumentWriter>(std::move(sink), options);
    } else {
      // The documents go on disk when each is whole: a conversion needs no page on disk before the
      // next one.
      writer = cv::OpenDocumentFiles(files[1], 200, false);
      cv::RemoveLeftovers(cv::DocumentNames(files[1]).Folder());
    }
  } catch (const std::invalid_argument& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    return 2;
  } catch (const cv::DeviceError& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    return 1;
  }
  const int in = files[0] == "-" ? STDIN_FILENO : cv::OpenInput(files[0]);
  if (in < 0) {
    std::cerr << "curvador-print: cannot open '" << files[0] << "': " << std::strerror(errno) << "\n";
    return 1;
  }
  int code = 0;
  try {
    if (*device == Device::Printer) {
      // Declared before the printer, which keeps a reference to it, so that it is destroyed after
      // the printer. It stays empty when PaperPage gives no page, and the printer then draws
      // straight into the writer.
      std::optional<cv::OnPaperSink> onPaper;
      if (auto page = cv::PaperPage(paper, false)) onPaper.emplace(*writer, *page);
      cv::VirtualPrinter printer(onPaper ? static_cast<cv::PageSink&>(*onPaper) : *writer);
      Feed(in, files[0], wait, printer);
    } else {
      cv::PlotterOptions options;
      options.sheetPerInitialise = true;
      cv::VirtualPlotter plotter(*writer, options);
      Feed(in, files[0], wait, plotter);
    }
  } catch (const cv::DeviceError& e) {
    std::cerr << "curvador-print: " << e.what() << "\n";
    // Sets the code instead of returning, so that documents completed before the failure are still
    // listed below.
    code = 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "curvador-print: out of memory reading '" << files[0] << "'\n";
    code = 1;
  }
  if (in != STDIN_FILENO) ::close(in);
  // The cast is unchecked: it relies on a null stream meaning that OpenDocumentFiles made the
  // writer.
  const std::vector<std::string> written = stream ? stream->files()
                                                  : static_cast<cv::FileDocumentSink&>(writer->sink()).files();
  for (const std::string& name : written) std::cout << name << "\n";
  // An input that prints nothing is only remarked on; the exit code stays 0.
  if (code == 0 && written.empty()) std::cerr << "curvador-print: nothing was printed on any page\n";
  return code;
}
