// Command-line options and the choice of front-end.
#include "app/command_line.h"

#include <charconv>
#include <chrono>

namespace cv {
namespace {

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

constexpr long MostTimeoutSeconds = 86400;

bool ParseTimeout(const std::string& value, std::chrono::milliseconds& timeout) {
  long seconds = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end != value.data() + value.size() || seconds < 0 || seconds > MostTimeoutSeconds)
    return false;
  timeout = std::chrono::seconds(seconds);
  return true;
}

bool ParseFrontendKind(const std::string& value, FrontendKind& kind) {
  if (value == "terminal") kind = FrontendKind::Terminal;
  else if (value == "window") kind = FrontendKind::Window;
  else if (value == "headless") kind = FrontendKind::Headless;
  else return false;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: curvador [--frontend=terminal|window|headless] [--keys=FILE] [--screen-log=FILE]\n"
         "                [--graphics-log=DIR] [--video=vga|ega|cga|herc|att|none]\n"
         "                [--lpt1=TARGET] [--com1=TARGET] [--com2=TARGET] [--device-timeout=SECONDS]\n"
         "                [--quiet] [--help]\n"
         "TARGET is a file (appended to), a character device, or |command.\n"
         "SECONDS (default 30, 0 for no limit): how long a device or command may take no data,\n"
         "or a command take to end, before the run stops with run-time error 101.\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, FrontendOptions& options, std::string& error) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    if (eq == std::string::npos || arg.compare(0, 2, "--") != 0) {
      error = "unknown option " + arg;
      return false;
    }
    std::string value = arg.substr(eq + 1);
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
      options.targets.lpt1 = value;
    } else if (name == "--com1") {
      options.targets.com1 = value;
    } else if (name == "--com2") {
      options.targets.com2 = value;
    } else if (name == "--device-timeout") {
      if (!ParseTimeout(value, options.targets.deviceTimeout)) {
        error = "bad device time-out " + value + " (whole seconds, 0 to " + std::to_string(MostTimeoutSeconds) + ")";
        return false;
      }
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

FrontendKind ChooseFrontend(const FrontendOptions& options, bool stdinIsTerminal, bool stdoutIsTerminal) {
  if (options.frontend != FrontendKind::Automatic) return options.frontend;
  return stdinIsTerminal && stdoutIsTerminal ? FrontendKind::Terminal : FrontendKind::Headless;
}

}  // namespace cv
