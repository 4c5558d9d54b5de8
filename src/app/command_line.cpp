// Command-line options and the choice of front-end.
#include "app/command_line.h"

#include <charconv>
#include <chrono>

#include "app/desktop_folder.h"
#include "platform/system/input_files.h"

namespace cv {
namespace {

// The match is exact and case-sensitive: "vga" is taken, "VGA" is refused. An empty value matches
// no entry, so "--video=" is refused here too. The adapter is written only on a match and keeps
// its earlier value otherwise.
bool ParseVideo(const std::string& value, VideoAdapter& adapter) {
  static const std::pair<const char*, VideoAdapter> names[] = {
      {"vga", VideoAdapter::Vga},       {"ega", VideoAdapter::Ega}, {"cga", VideoAdapter::Cga},
      {"herc", VideoAdapter::Hercules}, {"att", VideoAdapter::Att}, {"none", VideoAdapter::None},
  };
  for (const auto& [name, a] : names)
    if (value == name) {
      adapter = a;
      return true;
    }
  return false;
}

// Takes a whole decimal number from 1 to MostZoom. The result goes to a local first, so a refused
// text leaves the zoom as it was.
bool ParseZoom(const std::string& value, int& zoom) {
  int n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars stops at the first character that is no digit and still reports success: for "2x"
  // it gives 2 with the end at "x", which only the comparison with the end of the text refuses. An
  // empty text, "+2" or a number too large for int comes back as an error code, and "-1" is read
  // but falls below 1.
  if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > MostZoom) return false;
  zoom = n;
  return true;
}

// Automatic has no name here, so the option cannot ask for it. The kind is unchanged when false is
// returned.
bool ParseFrontendKind(const std::string& value, FrontendKind& kind) {
  if (value == "terminal")
    kind = FrontendKind::Terminal;
  else if (value == "window")
    kind = FrontendKind::Window;
  else if (value == "headless")
    kind = FrontendKind::Headless;
  else
    return false;
  return true;
}

}  // namespace

// The %03d is plain text for the reader. RunMain prints this through a "%s" format; used as the
// format itself, the text would have its %03d taken as a conversion.
std::string UsageText() {
  return "usage: curvador [--frontend=terminal|window|headless] [--keys=FILE] [--screen-log=FILE]\n"
         "                [--graphics-log=DIR] [--video=vga|ega|cga|herc|att|none]\n"
         "                [--lpt1=TARGET] [--com1=TARGET] [--com2=TARGET] [--device-timeout=SECONDS]\n"
         "                [--text-encoding=auto|utf8|cp437|cp1252|cp850] [--paper=continuous|a4|letter]\n"
         "                [--zoom=N] [--desktop] [--quiet] [--help] [--version]\n"
         "TARGET is a file (appended to; a %03d in its name gives a file per plot or printout),\n"
         "a character device, |command, or the virtual printer or plotter: NAME.pdf, NAME.png,\n"
         "NAME.svg (never overwritten), or pdf:|command (each document piped to the command,\n"
         "for example pdf:|lp to a CUPS printer).\n"
         "--paper: the virtual printer's paper; continuous (10 x 11 inches, the default for files)\n"
         "or each sheet laid whole on an A4 or Letter page (a command's default: the system's paper).\n"
         "SECONDS (default 30, 0 for no limit): how long a device or command may take no data,\n"
         "or a command take to end, before the run stops with run-time error 101.\n"
         "--text-encoding: the text files F5 reads (default auto: UTF-8 when they are valid UTF-8,\n"
         "else code page 437); their names are stored in code page 437.\n";
}

// The usage is put in whole, so an option added to UsageText shows up here as well; the key list
// is kept here by hand. The paths are inserted unchanged, and RunMain passes "." when the current
// folder cannot be read.
std::string HelpText(const std::string& currentFolder, const std::string& installedFolder, const std::string& readme) {
  return "Curvador charts families of curves: up to ten x-y curves over one list of x values, each\n"
         "with its own scale, previewed on the screen, printed on a 9-pin printer and plotted in\n"
         "HP-GL. Its screens are in Portuguese; README.md and curvador(1) explain every field and key.\n"
         "README.md: " +
         readme +
         "\n"
         "The demo, and in its README.txt how to chart it: " +
         installedFolder +
         "/demo\n"
         "\n" +
         UsageText() +
         "--frontend=window opens an SDL window, --zoom=N its scale (default: the largest that fits);\n"
         "--frontend=headless runs a key script (--keys) and logs every screen (--screen-log).\n"
         "--desktop (the desktop menu's entry) works in ~/Curvador, made with the demo in it at\n"
         "the first start, and prints to printout.pdf and plots to plot.svg there.\n"
         "\n"
         "Keys:\n"
         "  title screen   ENTER the charts, F5 text file to curve data file, ESC end\n"
         "  every form     Down/Up next/previous field, ENTER accept, F1 help, ESC back\n"
         "                 (ESC on the options form ends the program)\n"
         "  in a field     typing overwrites, Ins insert mode, Del, BS, Home, End,\n"
         "                 Ctrl-End clears to the end of the field\n"
         "  chart form     ENTER preview, F7 save the chart's titles, scales and pages\n"
         "  preview        F9 print (LPT1), F10 plot (COM1/COM2), PgDn/PgUp page 2/1, ESC back\n"
         "                 Home/End/Right/Left (Ctrl: a tenth) or the mouse move a cursor that\n"
         "                 reads each curve's value\n"
         "  window         Ctrl-+ and Ctrl-- zoom, F12 screenshot\n"
         "\n"
         "The resource files CURVADOR.SCR, CURVADOR.HLP and CURVADOR.CFG are read from the current\n"
         "folder, " +
         currentFolder +
         ", when it has them;\n"
         "else from the program's own copies in " +
         installedFolder +
         "\n"
         "(or in the folder that the environment variable CURVADOR_SHARE names).\n";
}

std::string VersionText() { return std::string("curvador ") + CURVADOR_VERSION + "\n"; }

// Goes through the arguments from left to right, so a repeated option replaces the value before
// it. It stops at the first bad argument, and what the earlier ones set stays in the options:
// after false the caller should not run with them.
bool ParseCommandLine(const std::vector<std::string>& args, FrontendOptions& options, std::string& error) {
  // Whether a port was named is kept apart from its target text, so that the desktop defaults
  // below never have to guess it from the value.
  bool printerNamed = false, plotterNamed[2] = {false, false};
  for (const std::string& arg : args) {
    // The options without a value are compared whole, before the split at "=", so "--quiet=1" is
    // no match and ends as an unknown option. Parsing goes on after --help: a bad argument behind
    // it still makes the command line fail.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (arg == "--desktop") {
      options.desktop = true;
      continue;
    }
    // Only the first "=" splits, so a value may hold more of them: "--lpt1=|lp -o a=b" gives the
    // name "--lpt1" and the value "|lp -o a=b".
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    // Without "=" the name is the whole argument, so a bare "--keys" is reported as unknown rather
    // than as lacking its value.
    if (eq == std::string::npos || arg.compare(0, 2, "--") != 0) {
      error = "unknown option " + arg;
      return false;
    }
    std::string value = arg.substr(eq + 1);
    // An empty value for these two goes on to their parsers, which refuse it with their own
    // message.
    bool valueNeeded = name != "--frontend" && name != "--video";
    if (valueNeeded && value.empty()) {
      error = "option " + name + " needs a value";
      return false;
    }
    if (name == "--frontend") {
      if (!ParseFrontendKind(value, options.frontend)) {
        error = "unknown front-end " + value;
        return false;
      }
    } else if (name == "--video") {
      if (!ParseVideo(value, options.video)) {
        error = "unknown video adapter " + value;
        return false;
      }
    } else if (name == "--keys") {
      options.keys = value;
    } else if (name == "--screen-log") {
      options.screenLog = value;
    } else if (name == "--graphics-log") {
      options.graphicsLog = value;
    } else if (name == "--lpt1") {
      // The target is stored as written; LoadVirtualDevices checks the three targets later, once
      // the command line has been accepted.
      options.targets.lpt1 = value;
      printerNamed = true;
    } else if (name == "--com1") {
      options.targets.com1 = value;
      plotterNamed[0] = true;
    } else if (name == "--com2") {
      options.targets.com2 = value;
      plotterNamed[1] = true;
    } else if (name == "--paper") {
      auto paper = PrinterPaperNamed(value);
      if (!paper) {
        error = "unknown paper " + value + " (continuous, a4 or letter)";
        return false;
      }
      options.targets.paper = *paper;
    } else if (name == "--zoom") {
      if (!ParseZoom(value, options.zoom)) {
        error = "bad zoom " + value + " (a whole number, 1 to " + std::to_string(MostZoom) + ")";
        return false;
      }
    } else if (name == "--text-encoding") {
      if (auto encoding = TextEncodingNamed(value)) {
        options.textEncoding = *encoding;
      } else {
        error = "unknown text encoding " + value + " (" + std::string(TextEncodingNames) + ")";
        return false;
      }
    } else if (name == "--device-timeout") {
      if (!ParseDeviceTimeout(value, options.targets.deviceTimeout)) {
        error = BadDeviceTimeoutText(value);
        return false;
      }
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // This waits for the end of the loop so that --desktop may stand before or after the port
  // options. With "--desktop --com1=a.plt", LPT1 gets printout.pdf, COM1 keeps a.plt and COM2 gets
  // plot.svg.
  if (options.desktop) {
    // The virtual printer and plotter, where the command line names no other target.
    if (!printerNamed) options.targets.lpt1 = DesktopPrinterTarget;
    if (!plotterNamed[0]) options.targets.com1 = DesktopPlotterTarget;
    if (!plotterNamed[1]) options.targets.com2 = DesktopPlotterTarget;
  }
  return true;
}

// A kind named on the command line wins whatever the streams are. Otherwise both streams must be
// terminals: with input redirected from a file or output sent to a pipe, the run is headless.
// Automatic is never returned.
FrontendKind ChooseFrontend(const FrontendOptions& options, bool stdinIsTerminal, bool stdoutIsTerminal) {
  if (options.frontend != FrontendKind::Automatic) return options.frontend;
  return stdinIsTerminal && stdoutIsTerminal ? FrontendKind::Terminal : FrontendKind::Headless;
}

}  // namespace cv
