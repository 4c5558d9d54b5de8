// A sheet of the virtual printer and its page: dots as round marks, joined where they overlap,
// in one 1-bit picture of the sheet, and characters as text in a monospaced face.
#include "devices/printer_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "devices/bilevel.h"
#include "platform/characters/cp437.h"

namespace cv {

namespace {

constexpr double PointsAcross = PointsPerInch / PrinterUnitsAcross;
constexpr double PointsDown = PointsPerInch / PrinterUnitsDown;

struct TextRun {
  int row, column;
  std::string text;
};

// The sheet's dots are one 1-bit picture of the whole sheet at the printer's own pitch: a pixel
// is 1/360 inch across (two columns of the line: every density but ESC "Z" and ESC "*" 3 falls
// on whole pixels) and 1/216 inch down (a row), so that a dot, 10 columns by 3 rows, is 5 by 3
// pixels, and the hair of paper between dots at 60 per inch is a pixel. As the picture is the
// sheet, its pixels fall on whole pixels of any rendering of the page at a whole number of dots
// per inch.
constexpr int PixelsPerRow = 1;
constexpr int ColumnsPerPixel = 2;
constexpr int DotPixelsDown = PinPitch * PixelsPerRow;
constexpr int DotPixelsAcross = DotWidth / ColumnsPerPixel;
constexpr double PointsPerPixelDown = PointsDown / PixelsPerRow;
constexpr double PointsPerPixelAcross = PointsAcross * ColumnsPerPixel;
// The pixel of a column of the line.
constexpr int PixelOf(int column) { return (PrinterLineLeft + column) / ColumnsPerPixel; }

// The pixels of pixel row j (0 at the dot's top) that a round dot at column 0 covers: those
// whose centres lie inside the circle of the dot (3, 5 and 3 pixels).
struct DotSpan {
  int first, last;
};
const std::array<DotSpan, DotPixelsDown>& DotSpans() {
  static const std::array<DotSpan, DotPixelsDown> spans = [] {
    std::array<DotSpan, DotPixelsDown> s{};
    const double rx = DotPixelsAcross / 2.0, ry = DotPixelsDown / 2.0;
    for (int j = 0; j < DotPixelsDown; ++j) {
      const double dy = (j + 0.5 - ry) / ry;
      const double half = rx * std::sqrt(1 - dy * dy);
      s[static_cast<size_t>(j)] = {static_cast<int>(std::ceil(rx - half - 0.5)),
                                   static_cast<int>(std::floor(rx + half - 0.5))};
    }
    return s;
  }();
  return spans;
}

// The dots' picture, or nothing for a sheet without dots, and the cairo surfaces that show it,
// each made when it is first drawn: for a PDF a surface that carries the picture's group 4 code
// (cairo embeds the code as it is and reads no pixel), for any other surface one holding the
// pixels.
struct DotPicture {
  std::shared_ptr<const Bilevel> bits;
  std::shared_ptr<cairo_surface_t> coded, pixels;
};

void FreeString(void* s) { delete static_cast<std::string*>(s); }

std::shared_ptr<cairo_surface_t> Checked(cairo_surface_t* surface) {
  std::shared_ptr<cairo_surface_t> kept(surface, cairo_surface_destroy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    throw DeviceError("a sheet's picture: out of memory", ENOMEM);
  return kept;
}

// Paper for the coded surfaces, which cairo never reads: one blank buffer for the longest sheet,
// whose pages the system gives only when they are read.
unsigned char* BlankPixels() {
  static const auto size = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_A1,
                                                                             PrinterSheetWidth / ColumnsPerPixel)) *
                           static_cast<size_t>(PrinterLongestSheet * PixelsPerRow);
  static unsigned char* const blank = static_cast<unsigned char*>(std::calloc(size, 1));
  return blank;
}

std::shared_ptr<cairo_surface_t> CodedSurface(const Bilevel& picture) {
  unsigned char* blank = BlankPixels();
  if (blank == nullptr || picture.height() > PrinterLongestSheet * PixelsPerRow)
    throw DeviceError("a sheet's picture: out of memory", ENOMEM);
  auto surface = Checked(cairo_image_surface_create_for_data(blank, CAIRO_FORMAT_A1, picture.width(), picture.height(),
                                                             cairo_format_stride_for_width(CAIRO_FORMAT_A1,
                                                                                           picture.width())));
  auto* code = new std::string(EncodeGroup4(picture));
  cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_CCITT_FAX,
                              reinterpret_cast<const unsigned char*>(code->data()), code->size(), FreeString, code);
  auto* parameters = new std::string("Columns=" + std::to_string(picture.width()) +
                                     " Rows=" + std::to_string(picture.height()) + " K=-1 BlackIs1=true");
  cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
                              reinterpret_cast<const unsigned char*>(parameters->data()), parameters->size(),
                              FreeString, parameters);
  return surface;
}

// Each run across is the outline of its dots that touch: every pixel row of the dots from the
// first dot's left edge to the last one's right edge. A run down fills the band between its
// first and last dots' centres (the dots themselves are in runs across).
DotPicture DrawDotPicture(const std::vector<PrinterSheet::DotRun>& across,
                          const std::vector<PrinterSheet::DotRun>& down, int sheetRows) {
  if (across.empty()) return {};
  auto picture = std::make_shared<Bilevel>(PrinterSheetWidth / ColumnsPerPixel, sheetRows * PixelsPerRow);
  const auto& spans = DotSpans();
  for (const PrinterSheet::DotRun& run : across)
    for (int j = 0; j < DotPixelsDown; ++j)
      picture->Span(run.line * PixelsPerRow + j, PixelOf(run.first) + spans[static_cast<size_t>(j)].first,
                    PixelOf(run.last) + spans[static_cast<size_t>(j)].last);
  for (const PrinterSheet::DotRun& run : down)
    for (int y = run.first * PixelsPerRow + DotPixelsDown / 2; y < run.last * PixelsPerRow + DotPixelsDown / 2; ++y)
      picture->Span(y, PixelOf(run.line), PixelOf(run.line) + DotPixelsAcross - 1);
  return {std::move(picture), nullptr, nullptr};
}

// The picture is drawn a hair short of the sheet's right and bottom edges: a renderer that takes
// an image's far edge on a whole pixel to the pixel after it (poppler does) would otherwise
// stretch it by a pixel, and its dots would drift by up to a pixel towards those edges.
void DrawDotPicture(cairo_t* cr, DotPicture& dots) {
  if (!dots.bits) return;
  const bool pdf = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
  std::shared_ptr<cairo_surface_t>& surface = pdf ? dots.coded : dots.pixels;
  if (!surface) surface = pdf ? CodedSurface(*dots.bits) : Checked(BilevelSurface(*dots.bits));
  constexpr double Hair = 1e-3;  // points
  const double width = dots.bits->width(), height = dots.bits->height();
  cairo_save(cr);
  cairo_scale(cr, (width * PointsPerPixelAcross - Hair) / width, (height * PointsPerPixelDown - Hair) / height);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface.get());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

// A number as cairo writes it into a PDF: at most six decimals, without trailing zeros.
std::string PdfNumber(double v) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6).ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  if (end - text == 2 && text[0] == '-' && text[1] == '0') return "0";
  return std::string(text, end);
}

// A PDF of the sheet's dots alone, of the shape cairo writes (PDF 1.4, the picture in group 4
// with its length an object of its own, which PdfJoiner takes), without cairo: the same page
// and the picture drawn at the same place, a hair short of the right and bottom edges.
std::string DotsPdf(const DotPicture& dots, PageSize size) {
  const Bilevel& bits = *dots.bits;
  constexpr double Hair = 1e-3;  // as DrawDotPicture
  const double width = bits.width(), height = bits.height();
  const double across = (width * PointsPerPixelAcross - Hair) / width * width;
  const double down = (height * PointsPerPixelDown - Hair) / height * height;
  const std::string w = PdfNumber(size.width), h = PdfNumber(size.height);
  const std::string content = "1 0 0 -1 0 " + h + " cm\nq\n1 1 1 rg\n0 0 " + w + " " + h + " re f\n0 0 0 rg q\n" +
                              PdfNumber(across) + " 0 0 " + PdfNumber(-down) + " 0 " + PdfNumber(down) +
                              " cm\n/x1 Do\nQ\nQ\n";
  const std::string code = EncodeGroup4(bits);
  const std::string columns = std::to_string(bits.width()), rows = std::to_string(bits.height());

  std::string out = "%PDF-1.4\n%\xB5\xED\xAE\xFB\n";
  size_t at[8] = {};
  auto object = [&](int n, const std::string& body) {
    at[n] = out.size();
    out += std::to_string(n) + " 0 obj\n" + body + "endobj\n";
  };
  object(1, "<< /Type /Catalog /Pages 2 0 R >>\n");
  object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\n");
  object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + w + " " + h +
                " ] /Resources << /XObject << /x1 6 0 R >> >> /Contents 4 0 R >>\n");
  object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\n");
  object(5, "<< /Creator (Curvador) /Producer (Curvador) >>\n");
  object(6,
         "<< /Length 7 0 R /Type /XObject /Subtype /Image /ImageMask true /Width " + columns + " /Height " + rows +
             " /Interpolate false /BitsPerComponent 1 /Decode [1 0] /Filter /CCITTFaxDecode /DecodeParms << /Columns " +
             columns + " /Rows " + rows + " /K -1 /BlackIs1 true >> >>\nstream\n" + code + "\nendstream\n");
  object(7, "   " + std::to_string(code.size()) + "\n");
  const size_t xref = out.size();
  out += "xref\n0 8\n0000000000 65535 f \n";
  for (int n = 1; n <= 7; ++n) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at[n]);
    out += entry;
  }
  out += "trailer\n<< /Size 8 /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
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

struct SheetPicture {
  DotPicture dots;
  std::vector<TextRun> texts;
};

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
  for (int row = 0; row < std::min(length_, inkedRows_); ++row) {
    if (!rowInked_[static_cast<size_t>(row)]) continue;
    const uint64_t* words = Row(row);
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
    : dots_(static_cast<size_t>(PrinterLongestSheet + Overrun) * WordsPerRow * sizeof(uint64_t)),
      rowInked_(static_cast<size_t>(PrinterLongestSheet + Overrun), 0),
      length_(std::clamp(length, 1, PrinterLongestSheet)) {}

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
  {
    std::vector<DotRun> across, down;
    FindDotRuns(across, down);
    picture->dots = DrawDotPicture(across, down, length_);
  }
  for (const TextRun& t : texts_) picture->texts.push_back({t.row, t.column, t.text});

  // What ran over the bottom edge stands at the top of the next sheet.
  const int kept = KeepOverrun();
  std::vector<TextRun> nextTexts;
  for (TextRun& t : texts_)
    if (t.row + CharacterDepth > length_) nextTexts.push_back({t.row - length_, t.column, std::move(t.text), t.cells});
  inked_ = kept > 0;
  for (const TextRun& t : nextTexts) inked_ = inked_ || t.text.find_first_not_of(' ') != std::string::npos;
  characters_ = 0;
  texts_ = std::move(nextTexts);

  const PageSize size{PrinterSheetWidth * PointsAcross, length_ * PointsDown};
  length_ = nextLength;
  auto draw = [picture, size](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    DrawDotPicture(cr, picture->dots);
    DrawTexts(cr, picture->texts);
  };
  // A sheet of dots alone writes its own PDF, where its size is whole points (a length of whole
  // lines or inches: cairo clips a page of another size to whole points); other documents cairo
  // draws.
  const bool wholePoints = size.width == std::floor(size.width) && size.height == std::floor(size.height);
  if (!picture->texts.empty() || !picture->dots.bits || !wholePoints) return Page{size, draw};
  return Page{size, draw, [picture, size, draw](DocumentFormat format, double dotsPerInch) {
                if (format == DocumentFormat::Pdf) return DotsPdf(picture->dots, size);
                return RenderDocument({Page{size, draw}}, format, dotsPerInch);
              }};
}

void PrinterSheet::Restart(int nextLength) {
  characters_ = 0;
  texts_.clear();
  if (nextLength == length_) return;
  ClearRows(0);
  length_ = nextLength;
}

// Moves the rows below the bottom edge to the top and clears the others; gives the rows kept, up
// to the last one with a dot (0: none). A row without its mark is blank.
int PrinterSheet::KeepOverrun() {
  int kept = 0;
  for (int to = 0; to < Overrun; ++to) {
    const int from = length_ + to;
    const bool ink = from < inkedRows_ && rowInked_[static_cast<size_t>(from)];
    if (ink) {
      std::copy(Row(from), Row(from) + WordsPerRow, Row(to));
      if (std::any_of(Row(to), Row(to) + WordsPerRow, [](uint64_t w) { return w != 0; })) kept = to + 1;
    } else if (rowInked_[static_cast<size_t>(to)]) {
      std::fill(Row(to), Row(to) + WordsPerRow, 0);
    }
    rowInked_[static_cast<size_t>(to)] = ink;
  }
  ClearRows(Overrun);
  return kept;
}

// Blanks the rows from `first` on.
void PrinterSheet::ClearRows(int first) {
  for (int row = first; row < inkedRows_; ++row)
    if (rowInked_[static_cast<size_t>(row)]) {
      std::fill(Row(row), Row(row) + WordsPerRow, 0);
      rowInked_[static_cast<size_t>(row)] = 0;
    }
  inkedRows_ = std::min(inkedRows_, first);
}

}  // namespace cv
