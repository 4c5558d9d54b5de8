#pragma once
// The options and file arguments of one command: "--name VALUE", "--name=VALUE", a short
// alias ("-o VALUE"), flags, "-" for standard input or output, "--" before names that start
// with a dash.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cv::datatool {

struct OptionSpec {
  std::string name;  // "--chart"
  bool takesValue = false;
  std::string alias;  // "-o", or empty
};

class Args {
 public:
  // Throws UsageError for an unknown option or one without its value.
  Args(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs);

  bool flag(const std::string& name) const { return flags_.count(name) > 0; }
  std::optional<std::string> value(const std::string& name) const;
  // Every value of an option given more than once, in order (value() is the last).
  std::vector<std::string> values(const std::string& name) const;
  // An integer option within lo..hi; UsageError for anything else.
  std::optional<int> integer(const std::string& name, int lo, int hi) const;
  // One of the listed words.
  std::optional<std::string> choice(const std::string& name, const std::vector<std::string>& words) const;
  const std::vector<std::string>& files() const { return files_; }
  // UsageError unless there are between lo and hi file arguments.
  void RequireFiles(size_t lo, size_t hi, const std::string& what) const;

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::vector<std::string>> allValues_;
  std::vector<std::string> files_;
};

}  // namespace cv::datatool
