#pragma once
// Files of the printer and plotter that never overwrite an existing file: the naming rule of
// the virtual devices' documents and of raw printouts and plots with a number field. Nothing
// here draws, so the program uses it without the virtual devices.
//
// A name without a number field ("out.pdf") is used as it stands when no file has it; otherwise,
// and for every later document, the first free name of "out-001.pdf", "out-002.pdf", ... is
// taken (the number goes before the last extension, three digits or more). A name with a
// number field ("plot-%03d.svg", "%d" or "%0Nd"; "%%" is a percent sign) gives each document
// the first free number counting from 1. A name is taken only by creating the file, so that two
// runs writing beside each other never share one.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cv {

// A document or device file could not be written. `err` is the errno value of the failure, 0
// when it has none (cairo reports its own status).
struct DeviceError : std::runtime_error {
  int err;
  DeviceError(const std::string& detail, int e) : std::runtime_error(detail), err(e) {}
};

// The detail of a failed file operation: "cannot write 'NAME': <the errno's text>".
std::string FileFailure(const std::string& what, const std::string& name, int err);
// Where the file name begins in `path`.
size_t FileNameStart(const std::string& path);

class DocumentNames {
 public:
  // Why `name` cannot name documents (a stray "%", more than one number field, nothing at all),
  // or nothing when it can.
  static std::optional<std::string> Problem(std::string_view name);
  // `name` must have no Problem (std::invalid_argument otherwise).
  explicit DocumentNames(std::string name);

  // Whether the name has a number field: then every document has a number.
  bool numbered() const { return field_ != std::string::npos; }
  // The names in the order they are tried, from i = 0.
  std::string Candidate(int i) const;
  // The folder the documents go into ("." for a bare file name).
  std::string Folder() const;

  static constexpr int MaxCandidates = 1000000;

 private:
  std::string name_;                  // "%%" turned into "%", the field taken out
  size_t field_ = std::string::npos;  // where the number goes
  int width_ = 0;                     // digits, padded with zeros
};

// Moves the complete file `temporary` to the first free name and returns that name. The move
// never replaces a file; DeviceError when no name is free or the move fails.
std::string MoveToFreeName(const std::string& temporary, const DocumentNames& names);

// Creates the first free name, empty, for a stream written bit by bit (a raw printout or plot).
struct NewFile {
  int fd = -1;
  std::string name;
};
NewFile CreateFreeFile(const DocumentNames& names);

// ---- Files on their way to a name ------------------------------------------------------------
// What a run writes under a name of its own before it moves it to the name it is for carries the
// run's process id, so that a later run can tell the files of a run that ended without removing
// them (a killed run) from any other file:
//   NAME.tmp-PID-XXXXXX          a file that will replace NAME (the X's made unique by mkstemp)
//   .NAME.PID-N.tmp              the N-th hidden copy of the document NAME being written
//   .curvador-data-PID-XXXXXX    a private working folder of curvador-data (a folder)

// The mkstemp template of a file that will replace `path`: the same folder, its name, this
// process's id and six X's.
std::string ReplacementTemplate(const std::string& path);
// The hidden file beside the document `name` that its n-th copy is written into.
std::string HiddenDocumentName(const std::string& name, int n);
// The mkdtemp template of a private working folder in `parent` ("" for the current folder).
std::string WorkingFolderTemplate(const std::string& parent);

// Removes from `folder` the files (and working folders) named as above whose process has ended;
// those of running processes, this one's and every other file are left. Nothing that cannot be
// removed is reported: a leftover only takes room.
void RemoveLeftovers(const std::string& folder);

// Writes all of `bytes` to `fd`; DeviceError naming `name` when a write fails.
void WriteAll(int fd, std::string_view bytes, const std::string& name);

}  // namespace cv
