// A sheet of the virtual printer and its page: dots as round marks, joined where they overlap,
// and characters as text in a monospaced face.
#include "devices/printer_sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/cp437.h"

namespace cv {

namespace {

constexpr double PointsAcross = PointsPerInch / PrinterUnitsAcross;
constexpr double PointsDown = PointsPerInch / PrinterUnitsDown;

struct TextRun {
  int row, column;
  std::string text;
};

struct SheetPicture {
  std::vector<PrinterSheet::DotRun> across, down;
  std::vector<TextRun> texts;
};

double DotX(int column) { return (PrinterLineLeft + column + DotWidth / 2.0) * PointsAcross; }
double DotY(int row) { return (row + PinPitch / 2.0) * PointsDown; }

// Each run is a line with round ends through its dots' centres, as wide as a dot: the outline
// of dots that touch (a run of one dot is the dot).
void DrawDots(cairo_t* cr, const std::vector<PrinterSheet::DotRun>& runs, bool down) {
  for (const PrinterSheet::DotRun& run : runs) {
    if (down) {
      cairo_move_to(cr, DotX(run.line), DotY(run.first));
      cairo_line_to(cr, DotX(run.line), DotY(run.last));
    } else {
      cairo_move_to(cr, DotX(run.first), DotY(run.line));
      cairo_line_to(cr, DotX(run.last), DotY(run.line));
    }
  }
}

// The draft face: a monospaced face scaled so that a character is 1/10 inch wide and its
// capitals 7 pins tall.
void DrawTexts(cairo_t* cr, const std::vector<TextRun>& texts) {
  if (texts.empty()) return;
  // Unhinted, so that the advance is the same on every surface and at every resolution.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  constexpr double Probe = 100;
  cairo_set_font_size(cr, Probe);
  cairo_text_extents_t digit, capital;
  cairo_text_extents(cr, "0", &digit);
  cairo_text_extents(cr, "H", &capital);
  if (digit.x_advance <= 0 || capital.height <= 0) return;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, Probe * CharacterWidth * PointsAcross / digit.x_advance,
                          Probe * CharacterBaseline * PointsDown / capital.height);
  cairo_set_font_matrix(cr, &m);
  for (const TextRun& t : texts) {
    cairo_move_to(cr, (PrinterLineLeft + t.column) * PointsAcross, (t.row + CharacterBaseline) * PointsDown);
    cairo_show_text(cr, t.text.c_str());
  }
}

}  // namespace

// Runs across: the dots of a row, each within a dot's width of the one before (every dot is in
// one, alone or not). Runs down: two or more dots of a column, each within a pin's pitch. Rows
// below the bottom edge belong to the next sheet.
void PrinterSheet::FindDotRuns(std::vector<DotRun>& across, std::vector<DotRun>& down) const {
  constexpr int None = -(1 << 20);
  std::vector<int> firstDown(PrinterLineWidth, None), lastDown(PrinterLineWidth, None);
  auto closeDown = [&](int column) {
    if (firstDown[static_cast<size_t>(column)] != lastDown[static_cast<size_t>(column)])
      down.push_back({column, firstDown[static_cast<size_t>(column)], lastDown[static_cast<size_t>(column)]});
  };
  for (int row = 0; row < length_; ++row) {
    const uint64_t* words = &dots_[static_cast<size_t>(row) * WordsPerRow];
    bool open = false;
    DotRun run{row, 0, 0};
    for (int w = 0; w < WordsPerRow; ++w) {
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
        const int column = w * 64 + __builtin_ctzll(bits);
        const auto c = static_cast<size_t>(column);
        if (row - lastDown[c] <= PinPitch) {
          lastDown[c] = row;
        } else {
          if (lastDown[c] != None) closeDown(column);
          firstDown[c] = lastDown[c] = row;
        }
        if (open && column - run.last <= DotWidth) {
          run.last = column;
          continue;
        }
        if (open) across.push_back(run);
        run = {row, column, column};
        open = true;
      }
    }
    if (open) across.push_back(run);
  }
  for (int column = 0; column < PrinterLineWidth; ++column)
    if (lastDown[static_cast<size_t>(column)] != None) closeDown(column);
}

PrinterSheet::PrinterSheet(int length)
    : dots_(static_cast<size_t>(length + Overrun) * WordsPerRow, 0), length_(length) {}

void PrinterSheet::Dot(int row, int column) {
  if (row < 0 || row >= length_ + Overrun || column < 0 || column >= PrinterLineWidth) return;
  dots_[static_cast<size_t>(row) * WordsPerRow + static_cast<size_t>(column / 64)] |= uint64_t{1} << (column % 64);
  inked_ = true;
}

void PrinterSheet::Character(int row, int column, uint8_t ch) {
  if (characters_ >= MaxCharactersPerSheet || column < 0 || column + CharacterWidth > PrinterLineWidth) return;
  if (row + CharacterDepth <= 0 || row >= length_ + Overrun) return;
  ++characters_;
  std::string text;
  AppendUtf8(text, Cp437ToUnicode(ch));
  const bool blank = ch == ' ' || ch == 0 || ch == 0xFF;
  if (!blank) inked_ = true;
  if (!texts_.empty()) {
    TextRun& last = texts_.back();
    if (last.row == row && last.column + last.cells * CharacterWidth == column) {
      last.text += text;
      ++last.cells;
      return;
    }
  }
  if (blank) return;  // a run begins with its first mark
  texts_.push_back({row, column, std::move(text), 1});
}

Page PrinterSheet::TakePage(int nextLength) {
  auto picture = std::make_shared<SheetPicture>();
  FindDotRuns(picture->across, picture->down);
  for (const TextRun& t : texts_) picture->texts.push_back({t.row, t.column, t.text});

  // What ran over the bottom edge stands at the top of the next sheet.
  std::vector<uint64_t> next(static_cast<size_t>(nextLength + Overrun) * WordsPerRow, 0);
  const auto bottom = dots_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(length_) * WordsPerRow);
  std::copy(bottom, dots_.end(), next.begin());
  std::vector<TextRun> nextTexts;
  for (TextRun& t : texts_)
    if (t.row + CharacterDepth > length_) nextTexts.push_back({t.row - length_, t.column, std::move(t.text), t.cells});
  inked_ = false;
  for (uint64_t w : next) inked_ = inked_ || w != 0;
  for (const TextRun& t : nextTexts) inked_ = inked_ || t.text.find_first_not_of(' ') != std::string::npos;
  characters_ = 0;
  dots_ = std::move(next);
  texts_ = std::move(nextTexts);

  const PageSize size{PrinterSheetWidth * PointsAcross, length_ * PointsDown};
  length_ = nextLength;
  return Page{size, [picture, size](cairo_t* cr) {
                cairo_rectangle(cr, 0, 0, size.width, size.height);
                cairo_clip(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, DotWidth * PointsAcross);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                DrawDots(cr, picture->across, false);
                DrawDots(cr, picture->down, true);
                cairo_stroke(cr);
                DrawTexts(cr, picture->texts);
              }};
}

void PrinterSheet::Restart(int nextLength) {
  characters_ = 0;
  texts_.clear();
  if (nextLength == length_) return;
  dots_.assign(static_cast<size_t>(nextLength + Overrun) * WordsPerRow, 0);
  length_ = nextLength;
}

}  // namespace cv
