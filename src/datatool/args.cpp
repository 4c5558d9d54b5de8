/*
 * Sorts a command's arguments into flags, option values and file names in one pass of the
 * constructor, then answers questions about them. The accessors look up what that pass stored,
 * under an option's full name even when its alias was typed. Ranges, listed words and file counts
 * are checked only when a command asks for them, and bad input ends in a UsageError.
 */
#include "datatool/args.h"

#include <charconv>

#include "datatool/tool.h"

namespace cv::datatool {

Args::Args(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as files, and after "--" so does everything else.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      files_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only an argument with two dashes is split, at its first '=': "--format=a=b" gives the value
    // "a=b", while "-o=x" is looked up whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionSpec* known = nullptr;
    for (const OptionSpec& s : specs)
      if (s.name == name || (!s.alias.empty() && s.alias == name)) known = &s;
    if (!known) throw UsageError("unknown option " + name);
    if (!known->takesValue) {
      if (inlineValue) throw UsageError(known->name + " takes no value");
      flags_.insert(known->name);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw UsageError(known->name + " needs a value");
      // The next argument is taken as it stands, dash or not, so "--output -" gives "-".
      inlineValue = args[++i];
    }
    values_[known->name] = *inlineValue;
    allValues_[known->name].push_back(*inlineValue);
  }
}

std::optional<std::string> Args::value(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Args::values(const std::string& name) const {
  auto it = allValues_.find(name);
  return it == allValues_.end() ? std::vector<std::string>() : it->second;
}

std::optional<int> Args::integer(const std::string& name, int lo, int hi) const {
  std::optional<std::string> text = value(name);
  if (!text) return std::nullopt;
  int v = 0;
  // from_chars takes no leading blank or plus sign and reports overflow in ec; the end check turns
  // down trailing text such as "5x".
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (ec != std::errc() || end != text->data() + text->size() || v < lo || v > hi)
    throw UsageError(name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not '" + *text + "'");
  return v;
}

std::optional<std::string> Args::choice(const std::string& name, const std::vector<std::string>& words) const {
  std::optional<std::string> text = value(name);
  if (!text) return std::nullopt;
  std::string list;
  for (const std::string& w : words) {
    if (w == *text) return text;
    list += (list.empty() ? "" : ", ") + w;
  }
  throw UsageError(name + " takes one of " + list + ", not '" + *text + "'");
}

void Args::RequireFiles(size_t lo, size_t hi, const std::string& what) const {
  if (files_.size() < lo || files_.size() > hi) throw UsageError("expected " + what);
}

}  // namespace cv::datatool
