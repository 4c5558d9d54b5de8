// curvador-data COMMAND [options] FILE...: curve data files on the command line, read and
// written by the program's own record, conversion and drawing code.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "datatool/common.h"
#include "datatool/tool.h"
#include "platform/files/files.h"

namespace {

using namespace cv::datatool;

// One row of the dispatch table. `run` gets the words after the command's name, and its result
// becomes the exit code of the process.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* usage;
};

// main searches this table by exact name, so a new row is enough to make a command run, but its
// line in Overview has to be added by hand. Each usage text ends in a newline because main prints
// it as it stands.
const Command Commands[] = {
    {"list", RunList,
     "usage: curvador-data list [--json] FILE.CVD\n"
     "  One line per chart of the file's directory: chart number, curves, points, the x range\n"
     "  of the data and the two titles. --json prints the same as one JSON object.\n"},
    {"show", RunShow,
     "usage: curvador-data show [--json] FILE.CVD --chart N\n"
     "  The header of chart N in full: records, titles, points, x range, each curve's scale as\n"
     "  the chart form shows it and its name, and the page letters the header holds.\n"},
    {"export", RunExport,
     "usage: curvador-data export FILE.CVD (--chart N | --all) [--format csv|tsv|json] [-o OUT]\n"
     "  The x column and one column per curve, with a header row of names, to standard output\n"
     "  or OUT (the format follows OUT's extension .csv, .tsv or .json unless --format says).\n"
     "  Every value reads back as the same single-precision number. --all puts every chart in\n"
     "  one table (charts of the same points) or, as JSON, in a list of charts.\n"},
    {"import", RunImport,
     "usage: curvador-data import [--force] [--truncate] [--format auto|conversion|csv|tsv|columns]\n"
     "                            [--separator ,|;|tab|blank] [--decimal-comma] [--no-header]\n"
     "                            [--text-encoding auto|utf8|cp437|cp1252|cp850]\n"
     "                            [--resources DIR] TEXT FILE.CVD\n"
     "  Makes FILE.CVD with the program's own conversion (F5, automatic mode: ten curves to a\n"
     "  chart, at most 200). TEXT is a text file in the conversion's format (a first line \"N 0\",\n"
     "  N name lines, rows of N + 1 numbers), which gives the very file F5 gives, or a table\n"
     "  with a header row of names (x first): fields separated by tabs, ';' or ',', or columns\n"
     "  separated by blanks (a name with blanks in double quotes), told from its first rows, with\n"
     "  decimal commas when the separator is not ',' and the numbers hold commas (\"0,5;40,00\").\n"
     "  --separator and --decimal-comma say it instead; --no-header takes a table without names\n"
     "  (curves Y1, Y2, ...). Names are UTF-8 when they are valid UTF-8, else code page 437,\n"
     "  unless --text-encoding says; a letter code page 437 lacks is stored without its accent.\n"
     "  An existing FILE.CVD is replaced only with --force; a table of more rows than a chart\n"
     "  holds (1535) is refused unless --truncate takes its first rows as F5 does.\n"},
    {"check", RunCheck,
     "usage: curvador-data check [-q] FILE.CVD...\n"
     "  Reads every record the program reads and reports, for each file, what the program\n"
     "  would stop on (its run-time error) and what it would take silently: points beyond the\n"
     "  count, values that are not finite, names with control characters, charts sharing\n"
     "  records. -q leaves out the files that are fine. Exit 1 when anything was found.\n"},
    {"render", RunRender,
     "usage: curvador-data render FILE.CVD --chart N [--page 1|2] [--video vga|ega|cga|herc|att]\n"
     "                            [--format png|svg|pdf] [--resources DIR] -o OUT\n"
     "  Chart N's page drawn by the program: OUT.png is the preview's graphics screen in the\n"
     "  chosen mode; OUT.svg and OUT.pdf are the plot the program sends to the plotter, laid\n"
     "  on its sheet by the virtual plotter.\n"},
    {"value", RunValue,
     "usage: curvador-data value FILE.CVD --chart N --x X [--x X2 ...] [--json]\n"
     "  Each curve's value at X, one line per X (\"x=12.5 A=38.21 B=-\"), or as JSON an object\n"
     "  per X: {\"chart\":N,\"x\":X,\"curves\":[{\"letter\":\"A\",\"name\":...,\"y\":...}]}, a list\n"
     "  of them for more than one X. The value is read off the straight line between the two\n"
     "  points either side of X, in the file's order of points (the x values need not\n"
     "  increase): the first point at X or the first two points in a row around it. It is\n"
     "  worked out in double precision and written as the shortest text of its nearest single.\n"
     "  Beyond the data's x range, or where a point that is not finite leaves a gap, there is\n"
     "  no value: \"-\" in text, null in JSON.\n"},
};

// Goes to standard output when help is asked for, and to standard error when the command is absent
// or unknown. The exit codes and the default time-out are plain text here, so a change to either
// in the code needs the same change in these lines.
const char* const Overview =
    "usage: curvador-data COMMAND [options] FILE...\n"
    "Curve data files read and written by the program's own code.\n"
    "  list     the charts of a file\n"
    "  show     one chart's header\n"
    "  export   a chart's values as CSV, TSV or JSON\n"
    "  import   a curve data file from a text file, CSV or columns\n"
    "  check    what the program would stop on or take silently\n"
    "  render   a chart page as PNG (the preview) or SVG, PDF (the plot)\n"
    "  value    each curve's value at an x\n"
    "'curvador-data COMMAND --help' describes a command. A FILE of - is standard input or\n"
    "output. Exit codes: 0 done, 1 a problem with the data or the files, 2 bad usage.\n"
    "--device-timeout=SECONDS (every command; default 30, 0 for no limit): how long an input\n"
    "that is a device or a named pipe may take to send its next byte.\n"
    "The program's resource files (for import and render) are taken from --resources DIR, the\n"
    "current folder, or share/curvador of the installation, in that order.\n";

// Takes --device-timeout out of a command's arguments (any command reads inputs) and sets it.
void TakeDeviceTimeout(std::vector<std::string>& args) {
  // Both spellings are taken, "--device-timeout=5" and "--device-timeout 5". The command's own
  // parser then never meets the option, except behind "--".
  const std::string option = "--device-timeout";
  for (size_t i = 0; i < args.size(); ++i) {
    // Words behind "--" are left alone even when they are spelled like the option. The "--" itself
    // stays in the list for the command.
    if (args[i] == "--") return;
    // rfind with position 0 can match only at the start, so this is a prefix test. A word such as
    // "--device-timeouts" fits neither spelling and stays for the command to judge.
    if (args[i] != option && args[i].rfind(option + "=", 0) != 0) continue;
    const bool separate = args[i] == option;
    // The option is the last word here, so args[i + 1] below would lie past the end.
    if (separate && i + 1 == args.size()) throw UsageError(option + " needs a value");
    // The option is 16 characters long, so for "--device-timeout=5" the value starts at index 17
    // and is "5". Nothing behind the "=" gives an empty value, which goes to ParseDeviceTimeout
    // like any other.
    const std::string value = separate ? args[i + 1] : args[i].substr(option.size() + 1);
    std::chrono::milliseconds timeout{};
    if (!cv::ParseDeviceTimeout(value, timeout)) throw UsageError(cv::BadDeviceTimeoutText(value));
    // Set as soon as it is read, so when the option is given twice the later value holds.
    cv::SetInputTimeout(timeout);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + (separate ? 2 : 1)));
    // The erase moved the next word to index i, and stepping back lets the loop's ++i land on it.
    // With {"--device-timeout", "5", "a.cvd"} both words go at i = 0 and "a.cvd" is looked at
    // next. At 0 the unsigned index wraps round, and ++i brings it back to 0.
    --i;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program's own name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(Overview, stderr);
    return ExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(Overview, stdout);
    return ExitOk;
  }
  for (const Command& command : Commands) {
    if (args[0] != command.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help wins wherever it stands, even behind "--" or where an option's value belongs. It is
    // looked for before anything is parsed, so a bad time-out in the same line does not hide the
    // help.
    for (const std::string& a : rest)
      if (a == "--help" || a == "-h") {
        std::fputs(command.usage, stdout);
        return ExitOk;
      }
    // Catching here also makes sure the stack is unwound, so destructors such as TempFolder's run
    // and remove their folders before the process ends with an error.
    try {
      // Has to come before the run, because the command's reads use the time-out set here. A bad
      // value throws UsageError and ends in the same handler as the command's own usage errors.
      TakeDeviceTimeout(rest);
      return command.run(rest);
    } catch (const UsageError& e) {
      // The message comes first and the command's usage follows, both on standard error, so that
      // standard output carries results only.
      std::fprintf(stderr, "curvador-data %s: %s\n%s", command.name, e.what(), command.usage);
      return ExitUsage;
    } catch (const DataError& e) {
      Report(e.what());
      return ExitDataProblem;
    } catch (const std::bad_alloc&) {
      // This handler must stand before the one for std::exception, which would also catch
      // bad_alloc and report its what() text instead.
      Report("out of memory");
      return ExitDataProblem;
    } catch (const std::exception& e) {
      // Catches what the standard library throws by itself, such as a filesystem_error from
      // temp_directory_path when a working folder is made.
      Report(e.what());
      return ExitDataProblem;
    }
  }
  // Reached only when no row matched, since a matching row returns from every branch above.
  std::fprintf(stderr, "curvador-data: unknown command '%s'\n%s", args[0].c_str(), Overview);
  return ExitUsage;
}
