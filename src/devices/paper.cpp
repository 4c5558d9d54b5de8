// Office paper: which one the system uses, and a sheet laid whole on it.
#include "devices/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace cv {

namespace {

// The paper a name of paperconf stands for ("a4", "Letter", "letter\n"); nothing for a blank.
std::optional<PrinterPaper> PaperOfName(std::string name) {
  name.erase(0, name.find_first_not_of(" \t\r\n"));
  name.erase(name.find_last_not_of(" \t\r\n") + 1);
  if (name.empty()) return std::nullopt;
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name == "letter" ? PrinterPaper::Letter : PrinterPaper::A4;
}

// The first line of the file that is not a comment.
std::optional<PrinterPaper> PaperOfFile(const char* file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind('#', 0) != 0)
      if (auto paper = PaperOfName(line)) return paper;
  return std::nullopt;
}

std::optional<PrinterPaper> PaperOfLocale() {
  locale_t locale = ::newlocale(LC_PAPER_MASK, "", nullptr);
  if (locale == nullptr) return std::nullopt;
  // The width in millimetres, a number where nl_langinfo gives a pointer.
  const auto width = static_cast<unsigned>(reinterpret_cast<uintptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  ::freelocale(locale);
  return width == 216 ? PrinterPaper::Letter : PrinterPaper::A4;
}

}  // namespace

PrinterPaper SystemPaper() {
  if (const char* name = std::getenv("PAPERSIZE"))
    if (auto paper = PaperOfName(name)) return *paper;
  const char* file = std::getenv("PAPERCONF");
  if (auto paper = PaperOfFile(file && *file ? file : "/etc/papersize")) return *paper;
  return PaperOfLocale().value_or(PrinterPaper::A4);
}

std::optional<PageSize> PaperPage(PrinterPaper paper, bool toCommand) {
  if (paper == PrinterPaper::Default) paper = toCommand ? SystemPaper() : PrinterPaper::Continuous;
  switch (paper) {
    case PrinterPaper::A4: return A4Paper;
    case PrinterPaper::Letter: return LetterPaper;
    default: return std::nullopt;
  }
}

Page OnPaper(const Page& sheet, PageSize paper) {
  const double scale = std::min({1.0, (paper.width - 2 * PaperMargin) / sheet.size.width,
                                 (paper.height - 2 * PaperMargin) / sheet.size.height});
  const double left = (paper.width - sheet.size.width * scale) / 2;
  const double top = (paper.height - sheet.size.height * scale) / 2;
  return Page{paper, [sheet, scale, left, top](cairo_t* cr) {
                cairo_translate(cr, left, top);
                cairo_scale(cr, scale, scale);
                cairo_rectangle(cr, 0, 0, sheet.size.width, sheet.size.height);
                cairo_clip(cr);
                if (sheet.draw) sheet.draw(cr);
              }};
}

}  // namespace cv
