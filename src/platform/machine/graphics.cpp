#include "platform/machine/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/characters/fonts.h"
#include "platform/machine/platform.h"

namespace cv {

namespace {

// The modes auto-detection finds on each adapter: its highest resolution.
GraphicsMode ModeOf(VideoAdapter adapter) {
  switch (adapter) {
    case VideoAdapter::Ega: return {"EGA", 640, 350};
    case VideoAdapter::Cga: return {"CGA", 640, 200};
    case VideoAdapter::Hercules: return {"Herc", 720, 348};
    case VideoAdapter::Att: return {"AT&T", 640, 400};
    case VideoAdapter::Vga:
    case VideoAdapter::None: break;
  }
  return {"VGA", 640, 480};
}

constexpr const char* kDriverNames[] = {"CGA", "EGA/VGA", "Herc", "AT&T"};
constexpr const char* kFontNames[] = {"Small"};

bool Listed(const char* name, const auto& names) {
  if (!name) return false;
  for (const char* n : names)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

// Coordinates are 16-bit integers to the library; larger values saturate.
long Clamp16(int v) { return std::clamp<long>(v, -32768, 32767); }

// Visits the pixels of a Bresenham line from (x1, y1) to (x2, y2), both ends included.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  long x = Clamp16(x1), y = Clamp16(y1);
  const long ex = Clamp16(x2), ey = Clamp16(y2);
  const long dx = std::labs(ex - x), dy = -std::labs(ey - y);
  const long stepX = x < ex ? 1 : -1, stepY = y < ey ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    visit(static_cast<int>(x), static_cast<int>(y));
    if (x == ex && y == ey) break;
    long e2 = 2 * err;
    if (e2 >= dy) err += dy, x += stepX;
    if (e2 <= dx) err += dx, y += stepY;
  }
}

// The stroked font at size 4 advances 6.6 pixels for a digit (20 font units and 2 units of
// spacing, so that letters whose ink fills their width do not touch) and its capitals stand 7
// rows tall; other sizes scale in proportion.
constexpr int StrokedSpacing = 2;
double StrokedScaleX(int size) { return 0.075 * size; }
double StrokedScaleY(int size) { return 6.0 * size / (4.0 * (StrokedBaseline - StrokedCapTop)); }

int RoundHalfUp(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

int Graphics::RegisterDriver(const char* name) {
  if (Listed(name, kDriverNames)) return grOk;
  result_ = grInvalidDriver;
  return grInvalidDriver;
}

int Graphics::RegisterFont(const char* name) {
  if (Listed(name, kFontNames)) return grOk;
  result_ = grInvalidFont;
  return grInvalidFont;
}

int Graphics::Start(VideoAdapter adapter) {
  if (adapter == VideoAdapter::None) {
    active_ = false;
    result_ = grNotDetected;
    return grNotDetected;
  }
  mode_ = ModeOf(adapter);
  pixels_.assign(static_cast<size_t>(mode_.width) * static_cast<size_t>(mode_.height), 0);
  active_ = true;
  result_ = grOk;
  colour_ = 15;
  background_ = 0;
  cx_ = cy_ = 0;
  pattern_ = 0xFFFF;
  patternBit_ = 0;
  font_ = GraphicsFont::Bitmap8x8;
  direction_ = TextDirection::Horizontal;
  size_ = 1;
  return grOk;
}

int Graphics::GraphResult() {
  int r = result_;
  result_ = grOk;
  return r;
}

std::string Graphics::ErrorText(int code) {
  switch (code) {
    case grOk: return "no error";
    case grNotDetected: return "no graphics adapter found";
    case grFileNotFound: return "graphics driver missing";
    case grInvalidDriver: return "graphics driver not usable";
    case grNoLoadMem: return "no memory for the graphics driver";
    case grInvalidMode: return "mode not offered by this adapter";
    case grError: return "graphics failure";
    case grInvalidFont: return "font not usable";
    default: return "graphics error " + std::to_string(code);
  }
}

// The framebuffer's memory is kept for the next start: the preview closes and starts the
// graphics for every page it shows, and fresh memory would be faulted in page by page each time.
void Graphics::Close() {
  active_ = false;
  pixels_.clear();
}

void Graphics::MoveTo(int x, int y) {
  cx_ = x;
  cy_ = y;
}

void Graphics::LineTo(int x, int y) {
  DrawLine(cx_, cy_, x, y);
  MoveTo(x, y);
}

void Graphics::LineRel(int dx, int dy) {
  LineTo(static_cast<int>(Clamp16(cx_) + Clamp16(dx)), static_cast<int>(Clamp16(cy_) + Clamp16(dy)));
}

void Graphics::Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

void Graphics::Rectangle(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
}

void Graphics::SetColor(int colour) { colour_ = colour & 0x0F; }

void Graphics::SetBkColor(int colour) { background_ = colour & 0x0F; }

void Graphics::SetLineStyle(uint16_t pattern) {
  pattern_ = pattern;
  patternBit_ = 0;
}

void Graphics::SetTextStyle(GraphicsFont font, TextDirection direction, int size) {
  font_ = font;
  direction_ = direction;
  size_ = std::clamp(size, 1, 10);
}

void Graphics::OutText(std::string_view text) {
  DrawText(cx_, cy_, text);
  if (direction_ == TextDirection::Horizontal) cx_ = static_cast<int>(Clamp16(cx_) + TextWidth(text));
}

void Graphics::OutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

int Graphics::GetPixel(int x, int y) const {
  if (!active_ || x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(mode_.width) + static_cast<size_t>(x)];
}

void Graphics::PutPixel(int x, int y, int colour) {
  int saved = colour_;
  colour_ = colour & 0x0F;
  Plot(x, y);
  colour_ = saved;
}

int Graphics::TextWidth(std::string_view text) const {
  if (font_ == GraphicsFont::Bitmap8x8) return static_cast<int>(text.size()) * 8 * size_;
  double units = 0;
  for (char c : text) units += StrokedAdvance(static_cast<uint8_t>(c));
  return RoundHalfUp(units * StrokedScaleX(size_));
}

int Graphics::TextHeight() const {
  if (font_ == GraphicsFont::Bitmap8x8) return 8 * size_;
  return RoundHalfUp((StrokedBottom - StrokedCapTop) * StrokedScaleY(size_)) + 1;
}

int Graphics::StrokedAdvance(uint8_t c) {
  const StrokedGlyph& g = StrokedGlyphs[c];
  if (g.present) return g.right - g.left + StrokedSpacing;
  const StrokedGlyph& blank = StrokedGlyphs[' '];
  return blank.right - blank.left + StrokedSpacing;
}

void Graphics::Plot(int x, int y) {
  if (!active_ || x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(mode_.width) + static_cast<size_t>(x)] =
      static_cast<uint8_t>(colour_);
}

// Lines follow the line style; the pattern runs on from one line to the next.
void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  WalkLine(x1, y1, x2, y2, [this](int x, int y) {
    if (pattern_ & (0x8000u >> patternBit_)) Plot(x, y);
    patternBit_ = (patternBit_ + 1) % 16;
  });
}

// (u, v) is a pixel offset in the text's own box: u along the text, v down from its top.
// Vertical text reads upwards: the box turns a quarter turn to the left around its top-left
// corner's place, so the first character stands at the bottom and the tops of the letters face left.
void Graphics::TextPixel(int x, int y, int width, int u, int v) {
  if (direction_ == TextDirection::Horizontal)
    Plot(x + u, y + v);
  else
    Plot(x + v, y + width - 1 - u);
}

// Strokes are walked in the text's own box, so that vertical text is exactly the horizontal
// text turned.
void Graphics::TextStroke(int x, int y, int width, int u1, int v1, int u2, int v2) {
  WalkLine(u1, v1, u2, v2, [&](int u, int v) { TextPixel(x, y, width, u, v); });
}

void Graphics::DrawText(int textX, int textY, std::string_view text) {
  if (!active_) return;
  const int x = static_cast<int>(Clamp16(textX)), y = static_cast<int>(Clamp16(textY));
  const int width = TextWidth(text);
  if (font_ == GraphicsFont::Bitmap8x8) {
    int u0 = 0;
    for (char c : text) {
      const auto& rows = BitmapFont8x8[static_cast<uint8_t>(c)];
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
          if (rows[static_cast<size_t>(r)] & (0x80 >> col))
            for (int a = 0; a < size_; ++a)
              for (int b = 0; b < size_; ++b) TextPixel(x, y, width, u0 + col * size_ + a, r * size_ + b);
      u0 += 8 * size_;
    }
    return;
  }
  const double sx = StrokedScaleX(size_), sy = StrokedScaleY(size_);
  double pen = 0;  // font units along the text
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    const StrokedGlyph& g = StrokedGlyphs[c];
    if (g.present && static_cast<size_t>(g.first) + g.count <= StrokedPointCount) {
      bool down = false;
      int lastU = 0, lastV = 0;
      for (size_t i = g.first; i < static_cast<size_t>(g.first) + g.count; ++i) {
        const StrokePoint& pt = StrokedPoints[i];
        if (pt.x == PenUpMark) {
          down = false;
          continue;
        }
        int u = RoundHalfUp((pen + pt.x - g.left) * sx);
        int v = RoundHalfUp((pt.y - StrokedCapTop) * sy);
        if (down) TextStroke(x, y, width, lastU, lastV, u, v);
        down = true;
        lastU = u, lastV = v;
      }
    }
    pen += StrokedAdvance(c);
  }
}

}  // namespace cv
