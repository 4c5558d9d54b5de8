// The plotter's sheet: drawn with cairo, and written as SVG, PDF and PNG by itself, every stroke
// in whole plotter units under one transform to the page.
#include "devices/plot_sheet.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <cmath>
#include <unordered_map>

#include "platform/png/png_encode.h"

namespace cv {

namespace {

// Turns a plotter sheet into a cairo drawing, an SVG, a PDF or a PNG. PaperOf and ClipOf place the
// plotting area on the paper, and each output maps plotter units to its page from their results.
// IsDots and DashesOf settle how a stroke looks, so that the cairo drawing, the SVG and the PDF
// agree. The PNG takes a longer path: PlotSheetPng renders the cairo drawing, PlotPalette cuts its
// colours down to a palette, and the pixels are packed as palette indexes for EncodePng.
// PageOfPlotSheet joins the drawing and the three writers in one Page.
constexpr double PointsPerUnit = PointsPerInch / MillimetresPerInch / PlotterUnitsPerMillimetre;
constexpr int PenWidthUnits = static_cast<int>(PenWidthMillimetres * PlotterUnitsPerMillimetre);

// Dash patterns of line types 1 to 6 in % of the pattern: drawn, gap, drawn, gap ...
struct DashPattern {
  int count;
  double parts[6];
};
// Line type n stands at index n - 1. A drawn part of 0 still leaves a mark, since the round caps
// turn a dash of no length into a dot: type 1 is a row of dots, type 4 a long dash and a dot by
// turns.
constexpr DashPattern DashPatterns[6] = {
    {2, {0, 100}},        {2, {50, 50}},         {2, {70, 30}},
    {4, {80, 10, 0, 10}}, {4, {70, 10, 10, 10}}, {6, {50, 10, 10, 10, 10, 10}},
};

// The lengths of a stroke's dashes in plotter units (none: solid).
struct Dashes {
  int count = 0;
  // Lengths beyond count stay 0, so that the comparison of all members holds two patterns equal
  // exactly when their dashes are.
  double lengths[6] = {};
  bool operator==(const Dashes&) const = default;
};
// The percentages become lengths of this stroke's own pattern: type 4 with a pattern of 200 units
// gives 160, 20, 0, 20. A line type outside 1 to 6 gives no dashes; type 0 is caught by IsDots
// before the dashes matter.
Dashes DashesOf(const PenStroke& s) {
  Dashes d;
  if (s.lineType < 1 || s.lineType > 6) return d;
  const DashPattern& p = DashPatterns[s.lineType - 1];
  d.count = p.count;
  for (int i = 0; i < p.count; ++i) d.lengths[i] = p.parts[i] / 100 * s.patternLength;
  return d;
}

// A stroke of a single point has no line to draw, so it counts as a dot whatever its line type;
// with line type 0 each point is a dot of its own and nothing joins them.
bool IsDots(const PenStroke& s) { return s.points.size() == 1 || s.lineType == 0; }

// The paper in plotter units and where the plotting area's lower left corner lies on it (the
// area stands in the middle of the paper).
struct Paper {
  double width, height, left, bottom;
};
// Half of what the plotting area leaves free goes to each side: a paper 400 units wide with limitX
// 300 has left = 50.
Paper PaperOf(const PlotterSheetSize& s) {
  const double width = s.paperWidth * PlotterUnitsPerMillimetre, height = s.paperHeight * PlotterUnitsPerMillimetre;
  return {width, height, (width - s.limitX) / 2, (height - s.limitY) / 2};
}

// The pen's centre stays inside the plotting area; its ink reaches half a pen beyond.
struct Clip {
  int x, y, width, height;
};
// With a pen 12 units wide and limitX 1000 the clip runs from x = -6 to 1006, so a line drawn
// right on the limit keeps its full width.
Clip ClipOf(const PlotterSheetSize& s) {
  return {-PenWidthUnits / 2, -PenWidthUnits / 2, s.limitX + PenWidthUnits, s.limitY + PenWidthUnits};
}

// ---- numbers as text ----

void PutInteger(std::string& out, long long v) {
  char text[24];
  // to_chars writes no terminating zero, so the end it returns bounds the text. The 24 characters
  // hold the longest long long with its sign.
  out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// At most `decimals` places, without trailing zeros.
void PutDecimal(std::string& out, double v, int decimals) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
  // Zeros are cut only behind a decimal point, or 100 with no decimals would shrink to 1. The
  // point itself stops the loop: 2.500 becomes 2.5, and 3.000 becomes 3.
  if (std::find(text, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  // A small negative value can round to nothing: -0.0004 with 3 places is "-0.000", cut to "-0",
  // and is written as 0.
  if (end - text == 2 && text[0] == '-' && text[1] == '0') {
    out += '0';
    return;
  }
  out.append(text, end);
}

// A number of at most `places` decimals.
struct Decimal {
  double value;
  int places;
};

void PutOne(std::string& out, std::string_view text) { out += text; }
void PutOne(std::string& out, char c) { out += c; }
void PutOne(std::string& out, int v) { PutInteger(out, v); }
void PutOne(std::string& out, long long v) { PutInteger(out, v); }
void PutOne(std::string& out, Decimal d) { PutDecimal(out, d.value, d.places); }

template <class... Parts>
void Put(std::string& out, const Parts&... parts) {
  (PutOne(out, parts), ...);
}

// The separator follows y directly, so a path command letter can take the place of the space.
void PutPoint(std::string& out, PlotPoint p, char separator = ' ') {
  PutInteger(out, p.x);
  out += ' ';
  PutInteger(out, p.y);
  out += separator;
}

// Clamping first keeps a channel outside 0 to 1 from wrapping round in the byte; 0.5 gives 127.5,
// rounded to 128.
uint8_t Channel(double c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); }

// ---- SVG ----

void PutSvgColour(std::string& out, const PenColour& c) {
  static const char Hex[] = "0123456789abcdef";
  out += '#';
  for (double v : {c.red, c.green, c.blue}) {
    const uint8_t b = Channel(v);
    out += Hex[b >> 4];
    out += Hex[b & 15];
  }
}

// "M x y" and the moves after it relative, the minus sign separating where it stands; a dot is a
// line of no length, which the round cap draws as a disc.
void PutSvgPathData(std::string& out, const PenStroke& s) {
  if (IsDots(s)) {
    for (const PlotPoint& p : s.points) {
      out += 'M';
      PutPoint(out, p, 'h');
      out += '0';
    }
    return;
  }
  out += 'M';
  PutPoint(out, s.points.front(), 'l');
  for (size_t i = 1; i < s.points.size(); ++i) {
    // Widened before the subtraction, so that two coordinates far apart cannot overflow an int.
    const long long dx = static_cast<long long>(s.points[i].x) - s.points[i - 1].x;
    const long long dy = static_cast<long long>(s.points[i].y) - s.points[i - 1].y;
    if (i > 1 && dx >= 0) out += ' ';
    PutInteger(out, dx);
    if (dy >= 0) out += ' ';
    PutInteger(out, dy);
  }
}

// ---- PDF ----

std::string Deflated(const std::string& raw, int level) {
  // compress2 reads size as the room in the buffer and sets it to the bytes written, so the buffer
  // is cut to it afterwards. The result has the zlib wrapping that FlateDecode expects.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), level) != Z_OK)
    throw DeviceError("PDF: zlib failed", 0);
  out.resize(size);
  return out;
}

// The page's content: plotter units mapped onto the page by one matrix, the plotting area (and
// half a pen beyond it) the clip, then each run of a pen one path.
std::string PdfContent(const PlotSheet& sheet) {
  const Paper paper = PaperOf(sheet.size);
  const Clip clip = ClipOf(sheet.size);
  std::string out;
  // The scale gets more places than the offsets because its rounding error is multiplied by each
  // coordinate. No axis is flipped: y runs upwards in PDF as on the plotter.
  Put(out, "q\n", Decimal{PointsPerUnit, 10}, " 0 0 ", Decimal{PointsPerUnit, 10}, ' ',
      Decimal{paper.left * PointsPerUnit, 6}, ' ', Decimal{paper.bottom * PointsPerUnit, 6}, " cm\n");
  Put(out, clip.x, ' ', clip.y, ' ', clip.width, ' ', clip.height, " re W n\n", PenWidthUnits, " w 1 J 1 j\n");
  // Colour and dashes are written only when they change. The null pointer makes the first stroke
  // write its colour; the empty dashes match the solid line that a PDF page starts with.
  const PenColour* colour = nullptr;
  Dashes dashes;
  for (const PenStroke& s : sheet.strokes) {
    const PenColour& c = PenColourOf(s.pen);
    // Compares addresses, not values: PenColourOf refers to an entry of the PenColours table, so
    // the same pen gives the same address.
    if (&c != colour) {
      colour = &c;
      for (double v : {c.red, c.green, c.blue}) {
        PutDecimal(out, v, 4);
        out += ' ';
      }
      out += "RG\n";
    }
    // Dots are drawn solid; a pattern left over from the stroke before would otherwise still apply
    // to them.
    const Dashes d = IsDots(s) ? Dashes{} : DashesOf(s);
    if (!(d == dashes)) {
      dashes = d;
      out += '[';
      for (int i = 0; i < d.count; ++i) {
        if (i > 0) out += ' ';
        PutDecimal(out, d.lengths[i], 2);
      }
      out += "] 0 d\n";
    }
    if (IsDots(s)) {
      // A line from a point to itself, which the round cap set above turns into a disc.
      for (const PlotPoint& p : s.points) {
        PutPoint(out, p);
        out += "m ";
        PutPoint(out, p);
        out += "l\n";
      }
    } else {
      PutPoint(out, s.points.front());
      out += "m\n";
      for (size_t i = 1; i < s.points.size(); ++i) {
        PutPoint(out, s.points[i]);
        out += "l\n";
      }
    }
    out += "S\n";
  }
  out += "Q\n";
  return out;
}

// ---- PNG ----

// The palette of a plot: white; for each pen colour on the sheet its ink over white in steps of
// 1/Levels (the edges of antialiased strokes); then, as far as 256 entries go, the colours of
// the picture that those serve worst (where pens cross), the most frequent first. Each pixel
// takes the nearest entry, and only the entries taken stay.
constexpr int Levels = 16;
// White and the steps of all eight pens take 129 entries at most, which leaves room for crossing
// colours.
static_assert(1 + 8 * Levels < 256);

// The squared distance in RGB, at most 3 * 255 * 255 = 195075. It serves only for comparing, so no
// root is taken.
int Distance(PngColour a, uint32_t pixel) {
  const int r = a.red - static_cast<int>(pixel >> 16 & 0xFF), g = a.green - static_cast<int>(pixel >> 8 & 0xFF),
            b = a.blue - static_cast<int>(pixel & 0xFF);
  return r * r + g * g + b * b;
}

class PlotPalette {
 public:
  // `pixels`: the picture, cairo's RGB24.
  PlotPalette(const PlotSheet& sheet, const std::vector<uint32_t>& pixels) {
    bool used[8] = {};
    // The pen's number in the table is found by pointer difference, which holds only while
    // PenColourOf returns references into PenColours.
    for (const PenStroke& s : sheet.strokes) used[&PenColourOf(s.pen) - PenColours] = true;
    // White must come first: Entry gives 0 for it without a lookup.
    colours_.push_back({255, 255, 255});
    for (int k = 0; k < 8; ++k) {
      if (!used[k]) continue;
      const PenColour& c = PenColours[k];
      for (int j = 1; j <= Levels; ++j) colours_.push_back({Shade(c.red, j), Shade(c.green, j), Shade(c.blue, j)});
    }
    // Counting each distinct colour once lets the searches below run per colour instead of per
    // pixel.
    for (uint32_t p : pixels)
      if (p != White) ++entries_[p].count;
    struct Candidate {
      uint32_t pixel;
      double loss;
    };
    std::vector<Candidate> poorlyServed;
    for (auto& [pixel, e] : entries_) {
      const int d = Distance(colours_[Nearest(pixel)], pixel);
      // The loss weighs the error by how often it shows: a distance of 100 in 3 pixels (300) goes
      // before a distance of 250 in one.
      if (d > 0) poorlyServed.push_back({pixel, static_cast<double>(d) * e.count});
    }
    std::sort(poorlyServed.begin(), poorlyServed.end(), [](const Candidate& a, const Candidate& b) {
      // Equal losses are ordered by pixel value, so that the palette does not depend on the
      // iteration order of the hash map.
      return a.loss != b.loss ? a.loss > b.loss : a.pixel < b.pixel;
    });
    for (const Candidate& c : poorlyServed) {
      if (colours_.size() == 256) break;
      colours_.push_back({static_cast<uint8_t>(c.pixel >> 16), static_cast<uint8_t>(c.pixel >> 8),
                          static_cast<uint8_t>(c.pixel)});
    }
    // Searched again, since a colour just added may lie nearer than the pen step found before.
    for (auto& [pixel, e] : entries_) e.index = Nearest(pixel);
    KeepTheEntriesUsed();
  }

  const std::vector<PngColour>& colours() const { return colours_; }
  // Only for pixels of the picture given to the constructor, with the top byte cleared; at()
  // throws for another colour.
  uint8_t Entry(uint32_t pixel) const { return pixel == White ? 0 : entries_.at(pixel).index; }

  static constexpr uint32_t White = 0xFFFFFF;

 private:
  struct Use {
    uint32_t count = 0;
    uint8_t index = 0;
  };

  // Level 16 is the full ink and level 0 would be white, so the steps start at 1. A channel of 0
  // at level 8 gives 255 - 127.5, rounded to 128.
  static uint8_t Shade(double channel, int level) {
    return static_cast<uint8_t>(std::lround(255 - (255 - Channel(channel)) * static_cast<double>(level) / Levels));
  }

  // White and the entries some pixel takes, in their order.
  void KeepTheEntriesUsed() {
    std::vector<bool> used(colours_.size(), false);
    // White stays even if no pixel has it, to keep index 0 for Entry.
    used[0] = true;
    for (const auto& [pixel, e] : entries_) used[e.index] = true;
    std::vector<uint8_t> renumbered(colours_.size(), 0);
    std::vector<PngColour> kept;
    for (size_t i = 0; i < colours_.size(); ++i) {
      if (!used[i]) continue;
      // Entries close up in order: if 0, 3 and 7 are used, they become 0, 1 and 2.
      renumbered[i] = static_cast<uint8_t>(kept.size());
      kept.push_back(colours_[i]);
    }
    colours_ = std::move(kept);
    for (auto& [pixel, e] : entries_) e.index = renumbered[e.index];
  }

  uint8_t Nearest(uint32_t pixel) const {
    size_t best = 0;
    int bestDistance = Distance(colours_[0], pixel);
    // Stops at an exact match. On a tie the earlier entry wins, so white and the pen steps go
    // before added colours.
    for (size_t i = 1; i < colours_.size() && bestDistance > 0; ++i) {
      const int d = Distance(colours_[i], pixel);
      if (d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<uint8_t>(best);
  }

  std::vector<PngColour> colours_;
  std::unordered_map<uint32_t, Use> entries_;
};

// Frees the surface on each way out of PlotSheetPng, the exceptions included. Not copyable, as two
// owners would destroy it twice.
struct ImageSurface {
  cairo_surface_t* s;
  explicit ImageSurface(cairo_surface_t* surface) : s(surface) {}
  ~ImageSurface() { cairo_surface_destroy(s); }
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;
};

}  // namespace

// Expects a context in points with y downwards, and leaves its transform, clip and pen settings
// changed. It paints no paper, so the background is the caller's.
void DrawPlotSheet(cairo_t* cr, const PlotSheet& sheet) {
  const Paper paper = PaperOf(sheet.size);
  // Plotter units, y upwards, origin at the lower left of the plotting area.
  cairo_scale(cr, PointsPerUnit, PointsPerUnit);
  // The move must come before the flip, while y still counts from the top. On a paper 1000 units
  // high with bottom 100 the origin lies 900 down, and y = 50 lands at 850.
  cairo_translate(cr, paper.left, paper.height - paper.bottom);
  cairo_scale(cr, 1, -1);
  const Clip clip = ClipOf(sheet.size);
  cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr);
  cairo_set_line_width(cr, PenWidthUnits);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const PenStroke& s : sheet.strokes) {
    const PenColour& c = PenColourOf(s.pen);
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
    if (IsDots(s)) {
      for (const PlotPoint& p : s.points) {
        // Without a new sub-path, cairo_arc would join each disc to the one before with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, PenWidthUnits / 2.0, 0, 2 * M_PI);
      }
      cairo_fill(cr);
      continue;
    }
    const Dashes d = DashesOf(s);
    // Set for each stroke, because the context keeps the last pattern; a count of 0 switches
    // dashing off.
    cairo_set_dash(cr, d.lengths, d.count, 0);
    cairo_move_to(cr, s.points[0].x, s.points[0].y);
    for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
    cairo_stroke(cr);
  }
}

std::string PlotSheetSvg(const PlotSheet& sheet) {
  const Paper paper = PaperOf(sheet.size);
  const Clip clip = ClipOf(sheet.size);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Put(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"", Decimal{sheet.size.paperWidth, 3},
      "mm\" height=\"", Decimal{sheet.size.paperHeight, 3}, "mm\" viewBox=\"0 0 ", Decimal{paper.width, 3}, ' ',
      Decimal{paper.height, 3}, "\">\n");
  // The clip rectangle is read in the coordinates of the group that refers to it, which lies
  // inside the flipped one, so its numbers are those of the plotting area.
  Put(out, "<defs><clipPath id=\"area\"><rect x=\"", clip.x, "\" y=\"", clip.y, "\" width=\"", clip.width,
      "\" height=\"", clip.height, "\"/></clipPath></defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  // Plotter units, y upwards, origin at the lower left of the plotting area.
  Put(out, "<g transform=\"matrix(1 0 0 -1 ", Decimal{paper.left, 3}, ' ', Decimal{paper.height - paper.bottom, 3},
      ")\">\n");
  Put(out, "<g clip-path=\"url(#area)\" fill=\"none\" stroke-width=\"", PenWidthUnits,
      "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  // The runs of one pen that follow each other share a group of that pen's colour.
  const PenColour* colour = nullptr;
  for (const PenStroke& s : sheet.strokes) {
    const PenColour& c = PenColourOf(s.pen);
    if (&c != colour) {
      if (colour) out += "</g>\n";
      colour = &c;
      out += "<g stroke=\"";
      PutSvgColour(out, c);
      out += "\">\n";
    }
    out += "<path ";
    const Dashes d = IsDots(s) ? Dashes{} : DashesOf(s);
    if (d.count > 0) {
      out += "stroke-dasharray=\"";
      for (int i = 0; i < d.count; ++i) {
        if (i > 0) out += ' ';
        PutDecimal(out, d.lengths[i], 2);
      }
      out += "\" ";
    }
    out += "d=\"";
    PutSvgPathData(out, s);
    out += "\"/>\n";
  }
  // A sheet without strokes has opened no colour group, so there is none to close.
  if (colour) out += "</g>\n";
  out += "</g>\n</g>\n</svg>\n";
  return out;
}

std::string PlotSheetPdf(const PlotSheet& sheet) {
  const std::string content = Deflated(PdfContent(sheet), Z_DEFAULT_COMPRESSION);
  std::string out = "%PDF-1.4\n%\xB5\xED\xAE\xFB\n";
  size_t at[6] = {};
  // Notes the byte offset where the object begins, for the cross-reference table below. It must be
  // called right before the object's body is appended.
  auto object = [&](int n) {
    at[n] = out.size();
    PutInteger(out, n);
    out += " 0 obj\n";
  };
  object(1);
  out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  object(2);
  out += "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\nendobj\n";
  object(3);
  Put(out, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 ",
      Decimal{sheet.size.paperWidth / MillimetresPerInch * PointsPerInch, 6}, ' ',
      Decimal{sheet.size.paperHeight / MillimetresPerInch * PointsPerInch, 6},
      " ] /Resources << >> /Contents 4 0 R >>\nendobj\n");
  object(4);
  // Length counts the deflated bytes alone, without the line break before endstream. The content
  // goes in as a string view with its size, so zero bytes in it do not cut it short.
  Put(out, "<< /Length ", static_cast<long long>(content.size()), " /Filter /FlateDecode >>\nstream\n", content,
      "\nendstream\nendobj\n");
  object(5);
  out += "<< /Creator (Curvador) /Producer (Curvador) >>\nendobj\n";
  const size_t xref = out.size();
  out += "xref\n0 6\n0000000000 65535 f \n";
  for (int n = 1; n <= 5; ++n) {
    char entry[32];
    // Each entry must be exactly 20 bytes, since readers find entries by multiplying; the space
    // before the line break makes up the count.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at[n]);
    out += entry;
  }
  Put(out, "trailer\n<< /Size 6 /Root 1 0 R /Info 5 0 R >>\nstartxref\n", static_cast<long long>(xref), "\n%%EOF\n");
  return out;
}

std::string PlotSheetPng(const PlotSheet& sheet, double dotsPerInch) {
  const double scale = dotsPerInch / PointsPerInch;
  const double pageWidth = sheet.size.paperWidth / MillimetresPerInch * PointsPerInch;
  const double pageHeight = sheet.size.paperHeight / MillimetresPerInch * PointsPerInch;
  // A paper 210 mm wide at 300 dots per inch gives 2480.3, so 2480 pixels. The minimum of 1 keeps
  // a tiny paper or resolution from giving an empty picture.
  const int width = std::max(1, static_cast<int>(std::lround(pageWidth * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(pageHeight * scale)));
  ImageSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.s) != CAIRO_STATUS_SUCCESS)
    throw DeviceError(std::string("PNG: ") + cairo_status_to_string(cairo_surface_status(surface.s)), 0);
  cairo_t* cr = cairo_create(surface.s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // From here the context counts in points, as DrawPlotSheet expects.
  cairo_scale(cr, scale, scale);
  DrawPlotSheet(cr, sheet);
  // A cairo context keeps its first error, so this one check covers all the drawing. It has to be
  // read before the context is destroyed.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) throw DeviceError(std::string("PNG: ") + cairo_status_to_string(status), 0);
  // Finishes pending drawing before the pixels are read directly from memory.
  cairo_surface_flush(surface.s);

  const unsigned char* data = cairo_image_surface_get_data(surface.s);
  const int stride = cairo_image_surface_get_stride(surface.s);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows are found by the stride, which may be wider than the pixels of a row.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    // The top byte of RGB24 is undefined; cleared, equal colours compare equal in the palette.
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = row[x] & 0xFFFFFF;
  }
  const PlotPalette palette(sheet, pixels);
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.palette = palette.colours();
  // The fewest bits a pixel that number the palette's entries.
  picture.bitDepth = 1;
  while ((size_t{1} << picture.bitDepth) < picture.palette.size()) picture.bitDepth *= 2;
  picture.dotsPerInch = dotsPerInch;
  const size_t rowBytes = PngRowBytes(width, picture.bitDepth);
  // The bit depth is 1, 2, 4 or 8, so pixels fill a byte exactly and none straddles two.
  const int perByte = 8 / picture.bitDepth;
  picture.rows.assign(rowBytes * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* to = picture.rows.data() + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel takes the highest bits, as PNG wants: at 2 bits, pixels 0 to 3 of a
      // byte shift by 6, 4, 2 and 0. The bits are or-ed in, which relies on the rows starting as
      // zeros.
      const int shift = 8 - picture.bitDepth * (x % perByte + 1);
      to[x / perByte] |= static_cast<uint8_t>(palette.Entry(from[x]) << shift);
    }
  }
  std::string png = EncodePng(picture);
  if (png.empty()) throw DeviceError("PNG: zlib failed", 0);
  return png;
}

Page PageOfPlotSheet(std::shared_ptr<const PlotSheet> sheet) {
  const PageSize size{sheet->size.paperWidth / MillimetresPerInch * PointsPerInch,
                      sheet->size.paperHeight / MillimetresPerInch * PointsPerInch};
  // Both functions hold the shared pointer, so the sheet lives as long as the page or a copy of
  // it. The resolution matters to PNG only; SVG and PDF keep their lines as vectors.
  return Page{size, [sheet](cairo_t* cr) { DrawPlotSheet(cr, *sheet); },
              [sheet](DocumentFormat format, double dotsPerInch) {
                switch (format) {
                  case DocumentFormat::Svg: return PlotSheetSvg(*sheet);
                  case DocumentFormat::Pdf: return PlotSheetPdf(*sheet);
                  case DocumentFormat::Png: return PlotSheetPng(*sheet, dotsPerInch);
                }
                return std::string();
              }};
}

}  // namespace cv
