// Port targets: raw files, devices and commands, numbered files, and the virtual devices.
#include "platform/ports/port_targets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/system/device_files.h"
#include "platform/system/run_error.h"

namespace cv {
namespace {

using std::chrono::milliseconds;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

bool IsDocumentFormat(const std::string& format) { return format == "pdf" || format == "png" || format == "svg"; }

std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(name.substr(dot + 1));
}

std::string Describe(const PortRequest& r) { return r.portName + " target '" + r.target + "'"; }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// What a file target that cannot be created in its folder needs: a folder that can be written.
// The working folder is the one the charts are made in, too.
std::string UnwritableFolderAdvice(const PortRequest& r) {
  const std::string option = "--" + Lower(r.portName);
  const std::string folder = FolderOf(r.target);
  if (folder != ".") return "; the folder " + folder + " cannot be written: " + option + " names another target";
  std::error_code ec;
  const std::string current = std::filesystem::current_path(ec).string();
  return "; the working folder " + (ec ? std::string(".") : current) +
         " cannot be written: charts need a folder that can (the curve data file is opened for writing),"
         " so start the program in one; " +
         option + " names another target for the printer";
}

[[noreturn]] void TargetFailed(const PortRequest& r, int err) {
  std::string detail = Describe(r) + ": " + std::strerror(err);
  const bool denied = err == EACCES || err == EPERM || err == EROFS;
  if (denied && ::access(FolderOf(r.target).c_str(), W_OK | X_OK) != 0) detail += UnwritableFolderAdvice(r);
  RunError(ErrorCodeFromErrno(err, AccessDenied), detail);
}

// The errno that creating or appending to the file `path` would fail with, 0 when it would not;
// nothing is created.
int WhyNotWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  const std::string folder = FolderOf(path);
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// A raw target. A file for the printer is created at the first byte; devices and commands are
// opened at once, as a real port is there from the start.
class RawPortSink : public PortSink {
 public:
  RawPortSink(PortRequest r, std::unique_ptr<ByteSink> open) : r_(std::move(r)), sink_(std::move(open)) {}
  void Write(std::string_view bytes) override {
    if (!sink_) {
      if (closed_) RunError(FileNotOpen, Describe(r_) + ": not open");
      sink_ = OpenByteSink(r_.target, r_.portName, r_.timeout);
    }
    sink_->Write(bytes);
    printed_ = true;
  }
  void Flush() override {
    if (sink_) sink_->Flush();
  }
  void Close() override {
    closed_ = true;
    std::unique_ptr<ByteSink> sink = std::move(sink_);
    if (sink) sink->Close();
    if (r_.device == VirtualDeviceKind::Plotter && printed_) r_.feedback("plot written to " + r_.target);
  }
  void EndPrintout() override {
    if (printed_) r_.feedback("printed to " + r_.target);
    printed_ = false;
  }

 private:
  PortRequest r_;
  std::unique_ptr<ByteSink> sink_;
  bool printed_ = false, closed_ = false;
};

// A raw target with a number field: each plot, and each printout, is a file of its own. A
// printout is held until it ends and then written whole; what the close finds held is one only
// when a printout was begun.
class NumberedPortSink : public PortSink {
 public:
  explicit NumberedPortSink(PortRequest r) : r_(std::move(r)), names_(r_.target) {
    if (r_.device == VirtualDeviceKind::Plotter) file_ = Create();
  }
  void Write(std::string_view bytes) override {
    if (file_)
      file_->Write(bytes);
    else
      held_.append(bytes);
  }
  void Flush() override {
    if (file_) file_->Flush();
  }
  void Close() override {
    if (file_) {
      std::unique_ptr<ByteSink> file = std::move(file_);
      file->Close();
      r_.feedback("plot written to " + name_);
    } else if (printing_) {
      EndPrintout();
    }
  }
  void BeginPrintout() override { printing_ = true; }
  void EndPrintout() override {
    printing_ = false;
    if (held_.empty() || r_.device == VirtualDeviceKind::Plotter) return;
    std::unique_ptr<ByteSink> file = Create();
    std::string printout = std::move(held_);
    held_.clear();
    file->Write(printout);
    file->Close();
    r_.feedback("printed to " + name_);
  }

 private:
  std::unique_ptr<ByteSink> Create() {
    NewFile file;
    try {
      file = CreateFreeFile(names_);
    } catch (const DeviceError& e) {
      RunError(ErrorCodeFromErrno(e.err, DiskWriteError), Describe(r_) + ": " + e.what());
    }
    name_ = file.name;
    return AdoptFileSink(file.fd, file.name, r_.portName, r_.timeout);
  }

  PortRequest r_;
  DocumentNames names_;
  std::unique_ptr<ByteSink> file_;
  std::string name_;
  std::string held_;
  // A printout has begun since the last one ended: what is held at the close is a printout.
  bool printing_ = false;
};

// The virtual printer or plotter of the devices module.
class VirtualPortSink : public PortSink {
 public:
  explicit VirtualPortSink(std::unique_ptr<VirtualDevice> device) : device_(std::move(device)) {}
  void Write(std::string_view bytes) override {
    if (device_) device_->Write(bytes);
  }
  void Flush() override {}
  void Close() override {
    std::unique_ptr<VirtualDevice> device = std::move(device_);
    if (device) device->Finish();
  }

 private:
  std::unique_ptr<VirtualDevice> device_;
};

std::unique_ptr<PortSink> OpenVirtual(const PortRequest& r, const PortTarget& target) {
  if (!r.virtualDevices) RunError(FileNotOpen, Describe(r) + ": the virtual devices are not loaded");
  VirtualDeviceRequest request;
  request.kind = r.device;
  request.portName = r.portName;
  request.documents = target.name;
  request.command = target.command;
  request.feedback = r.feedback;
  request.paper = r.paper;
  if (!target.command.empty()) {
    request.deliver = [command = target.command, port = r.portName, timeout = r.timeout](std::string_view document) {
      std::unique_ptr<ByteSink> pipe = OpenByteSink("|" + command, port, timeout);
      pipe->Write(document);
      pipe->Close();
    };
  }
  return std::make_unique<VirtualPortSink>(r.virtualDevices(request));
}

}  // namespace

PortTarget ParsePortTarget(const std::string& target) {
  PortTarget t;
  t.name = target;
  if (target.empty() || target[0] == '|') return t;
  size_t colon = target.find(':');
  if (colon != std::string::npos && target.compare(colon, 2, ":|") == 0 && colon + 2 < target.size() &&
      IsDocumentFormat(Lower(target.substr(0, colon)))) {
    t.kind = PortTarget::Kind::DocumentCommand;
    t.name = Lower(target.substr(0, colon));
    t.command = target.substr(colon + 2);
    return t;
  }
  if (IsDocumentFormat(ExtensionOf(target))) {
    t.kind = PortTarget::Kind::Documents;
    return t;
  }
  if (!DocumentNames::Problem(target) && DocumentNames(target).numbered()) t.kind = PortTarget::Kind::Numbered;
  return t;
}

namespace {

// Whether `command` runs the CUPS client lp or lpr (by name or path), which takes a document it
// does not know for text.
bool RunsLp(const std::string& command) {
  const size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const size_t end = command.find_first_of(" \t;|&<>", start);
  const std::string program = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::string name = program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1);
  return name == "lp" || name == "lpr";
}

}  // namespace

std::optional<std::string> PortTargetProblem(const std::string& target) {
  PortTarget t = ParsePortTarget(target);
  if (t.kind == PortTarget::Kind::DocumentCommand && t.name != "pdf" && RunsLp(t.command))
    return "'" + target + "' sends " + t.name +
           " to the printer spooler, which prints it as pages of its text"
           " or not at all: give pdf:|" +
           t.command;
  if (t.kind != PortTarget::Kind::Documents) return std::nullopt;
  if (auto problem = DocumentNames::Problem(target)) return "document name '" + target + "': " + *problem;
  return std::nullopt;
}

std::unique_ptr<PortSink> OpenPortSink(const PortRequest& r) {
  PortTarget target = ParsePortTarget(r.target);
  switch (target.kind) {
    case PortTarget::Kind::Documents:
    case PortTarget::Kind::DocumentCommand: return OpenVirtual(r, target);
    case PortTarget::Kind::Numbered: return std::make_unique<NumberedPortSink>(r);
    case PortTarget::Kind::Raw: break;
  }
  struct stat st {};
  bool fileTarget = !r.target.empty() && r.target[0] != '|' &&
                    !(::stat(r.target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)));
  if (fileTarget && r.device == VirtualDeviceKind::Printer) {
    if (int err = WhyNotWritable(r.target)) TargetFailed(r, err);
    return std::make_unique<RawPortSink>(r, nullptr);
  }
  return std::make_unique<RawPortSink>(r, OpenByteSink(r.target, r.portName, r.timeout));
}

}  // namespace cv
