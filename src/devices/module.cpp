// The entry of the module curvador-devices.so: the virtual printer and plotter behind a port
// target of the program (platform/ports/virtual_devices.h). Failures of the devices become the
// program's run-time errors here, since the module is the only part that sees both.
#include <type_traits>

#include "devices/document_files.h"
#include "devices/paper.h"
#include "devices/plotter.h"
#include "devices/printer.h"
#include "platform/ports/virtual_devices.h"
#include "platform/system/run_error.h"

namespace cv {
namespace {

// The finished documents handed to the platform, which pipes them to the command.
class CommandDocumentSink : public DocumentSink {
 public:
  explicit CommandDocumentSink(std::function<void(std::string_view)> deliver) : deliver_(std::move(deliver)) {}
  void Update(std::string_view bytes) override { document_.assign(bytes); }
  void Append(std::string_view bytes) override { document_.append(bytes); }
  void Close() override {
    if (document_.empty()) return;
    std::string document = std::move(document_);
    document_.clear();
    deliver_(document);
  }

 private:
  std::function<void(std::string_view)> deliver_;
  std::string document_;
};

std::unique_ptr<DocumentWriter> OpenDocuments(const VirtualDeviceRequest& r) {
  if (r.command.empty()) return OpenDocumentFiles(r.documents);
  auto format = DocumentFormatOfName("." + r.documents);
  if (!format) throw std::invalid_argument("'" + r.documents + "' is not pdf, png or svg");
  DocumentOptions options;
  options.format = *format;
  // A printer's pages go to the command one by one, as they are fed out.
  options.pagePerDocument = r.kind == VirtualDeviceKind::Printer;
  return std::make_unique<DocumentWriter>(std::make_unique<CommandDocumentSink>(r.deliver), options);
}

// Hands the device's pages to the documents and says where each went.
class PageFeedback : public PageSink {
 public:
  PageFeedback(const VirtualDeviceRequest& r, std::unique_ptr<DocumentWriter> writer)
      : request_(r),
        writer_(std::move(writer)),
        paper_(r.kind == VirtualDeviceKind::Printer ? PaperPage(r.paper, !r.command.empty()) : std::nullopt) {}
  void AddPage(const Page& page) override {
    writer_->AddPage(paper_ ? OnPaper(page, *paper_) : page);
    if (request_.kind == VirtualDeviceKind::Printer)
      request_.feedback("printed page " + std::to_string(writer_->pagesWritten()) + " to " + Where());
  }
  void Finish() override {
    writer_->Finish();
    if (request_.kind == VirtualDeviceKind::Plotter && writer_->pagesWritten() > 0)
      request_.feedback("plot written to " + Where());
  }

 private:
  std::string Where() {
    if (!request_.command.empty()) return "|" + request_.command;
    const auto& files = static_cast<FileDocumentSink&>(writer_->sink()).files();
    return files.empty() ? request_.documents : files.back();
  }

  const VirtualDeviceRequest request_;
  std::unique_ptr<DocumentWriter> writer_;
  std::optional<PageSize> paper_;  // the office paper each sheet is laid on
};

template <class Device>
class Adapter : public VirtualDevice {
 public:
  Adapter(const VirtualDeviceRequest& r, std::unique_ptr<PageFeedback> pages)
      : what_(r.portName + " target '" + (r.command.empty() ? r.documents : r.documents + ":|" + r.command) + "'"),
        pages_(std::move(pages)),
        device_(*pages_) {}
  void Write(std::string_view bytes) override {
    Guard([&] { device_.Write(bytes); });
  }
  void Finish() override {
    Guard([&] { device_.Finish(); });
  }

 private:
  template <class Step>
  void Guard(Step step) {
    try {
      step();
    } catch (const DeviceError& e) {
      RunError(ErrorCodeFromErrno(e.err, DiskWriteError), what_ + ": " + e.what());
    }
  }

  std::string what_;
  std::unique_ptr<PageFeedback> pages_;
  Device device_;
};

std::unique_ptr<VirtualDevice> MakeVirtualDevice(const VirtualDeviceRequest& r) {
  std::unique_ptr<DocumentWriter> writer;
  try {
    writer = OpenDocuments(r);
  } catch (const std::invalid_argument& e) {
    RunError(FileNotOpen, r.portName + ": " + e.what());
  }
  auto pages = std::make_unique<PageFeedback>(r, std::move(writer));
  if (r.kind == VirtualDeviceKind::Printer) return std::make_unique<Adapter<VirtualPrinter>>(r, std::move(pages));
  return std::make_unique<Adapter<VirtualPlotter>>(r, std::move(pages));
}

}  // namespace
}  // namespace cv

extern "C" std::unique_ptr<cv::VirtualDevice> curvador_make_devices(const cv::VirtualDeviceRequest& request) {
  return cv::MakeVirtualDevice(request);
}
static_assert(std::is_same_v<decltype(curvador_make_devices), cv::VirtualDeviceFactory>);
