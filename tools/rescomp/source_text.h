#pragma once
// Line-by-line reading of rescomp sources: keyword lines split into words, "|" lines taken as
// text, comments and blank lines skipped between blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv::rescomp {

class SourceLines {
 public:
  SourceLines(std::string_view text, std::string origin);

  // Skips comment and blank lines; false at the end of the source.
  bool NextStatement();
  bool AtEnd() const { return index_ >= lines_.size(); }
  // The current line and its words; a "--" word and all after it are a comment and left out.
  const std::string& Line() const { return lines_[index_]; }
  std::vector<std::string> Words() const;
  // The current line is a "|" text line.
  bool IsTextLine() const;
  // The CP437 text after the "|" of the current line; refuses characters the code page lacks
  // and control characters such as tabs.
  std::string TextLine() const;
  void Advance() { ++index_; }
  // "file:line" of the current line.
  std::string Where() const;
  [[noreturn]] void Fail(const std::string& message) const;

  // A word as a whole number within lo..hi, else a refusal naming what it is.
  int Number(const std::string& word, const std::string& what, int lo, int hi) const;

 private:
  std::vector<std::string> lines_;
  std::string origin_;
  size_t index_ = 0;
};

// The CP437 row of a text, without its trailing blanks, as UTF-8 after a "|".
std::string TextLineSource(std::string_view cp437);

}  // namespace cv::rescomp
