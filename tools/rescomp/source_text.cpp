/*
 * Splits a source into lines and keeps one cursor, which the parsers move with NextStatement and
 * Advance. Words, TextLine and IsTextLine look at the current line without moving it, so a parser
 * can leave a line for its caller. Errors are thrown as SourceError with the cursor's place, so a
 * check has to run before Advance.
 */
#include "rescomp/source_text.h"

#include <algorithm>
#include <charconv>

#include "platform/characters/cp437.h"
#include "rescomp/rescomp.h"

namespace cv::rescomp {

SourceLines::SourceLines(std::string_view text, std::string origin) : origin_(std::move(origin)) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    start = end + 1;
  }
}

bool SourceLines::NextStatement() {
  while (index_ < lines_.size()) {
    const std::string& line = lines_[index_];
    size_t first = line.find_first_not_of(" \t");
    // A line with only a "--" comment has no words and is skipped too, so callers may use the
    // first word unchecked.
    if (first != std::string::npos && line[first] != '#' && !Words().empty()) return true;
    ++index_;
  }
  return false;
}

std::vector<std::string> SourceLines::Words() const {
  std::vector<std::string> words;
  const std::string& line = Line();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i == start) break;
    std::string word = line.substr(start, i - start);
    // Only a free-standing "--" starts a comment; "a--b" stays a word.
    if (word == "--") break;
    words.push_back(std::move(word));
  }
  return words;
}

bool SourceLines::IsTextLine() const { return !AtEnd() && !Line().empty() && Line()[0] == '|'; }

std::string SourceLines::TextLine() const {
  std::string_view utf8 = std::string_view(Line()).substr(1);
  for (char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20) Fail("a control character (tab?) in a text line");
  auto cp437 = Utf8ToCp437(utf8);
  if (!cp437) Fail("a character that code page 437 lacks, or bad UTF-8");
  return *cp437;
}

std::string SourceLines::Where() const {
  // Past the end, the last line is named; an empty source gives 1.
  return origin_ + ":" + std::to_string(std::min(index_, lines_.size() ? lines_.size() - 1 : 0) + 1);
}

void SourceLines::Fail(const std::string& message) const { throw SourceError(Where() + ": " + message); }

int SourceLines::Number(const std::string& word, const std::string& what, int lo, int hi) const {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first non-digit, so "12x" is caught by the end test and an overflow by
  // ec.
  if (ec != std::errc() || end != word.data() + word.size()) Fail(what + " \"" + word + "\" is not a whole number");
  if (value < lo || value > hi) Fail(what + " " + word + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return value;
}

std::string TextLineSource(std::string_view cp437) {
  size_t last = cp437.find_last_not_of(' ');
  // An all-blank row becomes a bare "|".
  cp437 = last == std::string_view::npos ? std::string_view() : cp437.substr(0, last + 1);
  return "|" + Cp437ToUtf8(cp437);
}

}  // namespace cv::rescomp
