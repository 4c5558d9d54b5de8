// The rescomp command line.

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "rescomp/rescomp.h"

namespace cv::rescomp {

namespace {

// Compiles screen or help sources into one binary file, and dumps such a file back as source.
// RunRescomp picks the job from the first argument and passes the matching parse, compile, read
// and format functions to the shared templates. Failures travel as SourceError up to RunRescomp,
// which prints them and returns 1; a command line it does not recognise returns 2.
constexpr const char* Usage =
    "usage: rescomp screens OUT.SCR SRC...\n"
    "       rescomp help OUT.HLP SRC...\n"
    "       rescomp dump-screens FILE.SCR\n"
    "       rescomp dump-help FILE.HLP\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path + ": cannot be opened");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SourceError(path + ": read failed");
  return bytes;
}

// The check comes after close because buffered bytes may reach the disk only then. A file that
// could not be opened also leaves the stream failed and ends in the same error.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw SourceError(path + ": write failed");
}

// Joins the entries of all sources in command-line order before anything is compiled, so checks
// such as duplicate numbers and links between help windows work across files.
template <typename Source>
std::vector<Source> ParseAll(const std::vector<std::string>& paths,
                             std::vector<Source> (*parse)(std::string_view, const std::string&)) {
  std::vector<Source> all;
  for (const auto& path : paths) {
    auto some = parse(ReadFile(path), path);
    all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
  }
  return all;
}

// Prints the source of a file and tells on standard error when that source would not compile
// back to the very same bytes.
template <typename Source>
void Dump(const std::string& path, std::ostream& out, std::ostream& err,
          std::vector<Source> (*read)(std::string_view, std::vector<std::string>&),
          std::string (*format)(const std::vector<Source>&),
          std::vector<Source> (*parse)(std::string_view, const std::string&),
          std::string (*compile)(const std::vector<Source>&)) {
  std::string bytes = ReadFile(path);
  std::vector<std::string> warnings;
  // A SourceError from the read is not caught here: it reaches RunRescomp before any source is
  // printed.
  std::string source = format(read(bytes, warnings));
  out << source;
  for (const auto& w : warnings) err << "rescomp: warning: " << path << ": " << w << "\n";
  // The source just printed is parsed and compiled again and compared with the input bytes. A
  // mismatch or a refusal is only a warning, so a damaged file can still be dumped and the command
  // still returns 0.
  try {
    if (compile(parse(source, "dump")) != bytes)
      err << "rescomp: warning: " << path << ": this source does not compile back to the same bytes\n";
  } catch (const SourceError& e) {
    err << "rescomp: warning: " << path << ": this source does not compile: " << e.what() << "\n";
  }
}

}  // namespace

int RunRescomp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << Usage;
    return 2;
  }
  const std::string& command = args[0];
  try {
    // Three arguments are the least that work: the command, the output and one source. Fewer fall
    // through to the usage text.
    if ((command == "screens" || command == "help") && args.size() >= 3) {
      std::vector<std::string> sources(args.begin() + 2, args.end());
      std::string bytes = command == "screens" ? CompileScreens(ParseAll(sources, &ParseScreenSource))
                                               : CompileHelp(ParseAll(sources, &ParseHelpSource));
      // Writing starts only after parsing and compiling have succeeded, so a refused source leaves
      // an existing output file untouched.
      WriteFile(args[1], bytes);
      return 0;
    }
    if (command == "dump-screens" && args.size() == 2) {
      Dump(args[1], out, err, &ReadScreenFile, &FormatScreenSource, &ParseScreenSource, &CompileScreens);
      return 0;
    }
    if (command == "dump-help" && args.size() == 2) {
      Dump(args[1], out, err, &ReadHelpFile, &FormatHelpSource, &ParseHelpSource, &CompileHelp);
      return 0;
    }
  } catch (const SourceError& e) {
    err << "rescomp: " << e.what() << "\n";
    return 1;
  }
  err << Usage;
  return 2;
}

}  // namespace cv::rescomp
