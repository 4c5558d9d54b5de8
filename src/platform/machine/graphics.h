#pragma once
// The graphics library: a framebuffer of colour numbers 0..15 in one of five adapter modes,
// lines with a 16-bit user pattern, rectangles, an 8x8 bitmap font and a small stroked font.
//
// As on the adapters the program was written for, the background colour is a palette setting:
// pixels hold 0 where nothing was drawn, and `background` says which of the 16 colours shows
// for 0. GetPixel returns the stored number (0 for background).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

enum class VideoAdapter;

enum GraphicsError : int {
  grOk = 0,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -10,
  grError = -11,
  grInvalidFont = -13,
};

enum class GraphicsFont { Bitmap8x8, SmallStroked };
enum class TextDirection { Horizontal, Vertical };

struct GraphicsMode {
  const char* name;  // "VGA", "EGA", "CGA", "Herc", "AT&T"
  int width;
  int height;
};

class Graphics {
 public:
  // Registration of the linked-in drivers and the stroked font: 0 or more, negative on failure.
  int RegisterDriver(const char* name);
  int RegisterFont(const char* name);
  // Starts graphics with auto-detection on `adapter`; returns the error code (0 = success),
  // which also becomes GraphResult. VideoAdapter::None fails with grNotDetected.
  int Start(VideoAdapter adapter);
  int GraphResult();  // the last result, then reset to 0, as the library reports it
  static std::string ErrorText(int code);
  // Back to text mode; the framebuffer is dropped and the next start begins afresh.
  void Close();
  bool Active() const { return active_; }

  int MaxX() const { return mode_.width - 1; }
  int MaxY() const { return mode_.height - 1; }
  const GraphicsMode& mode() const { return mode_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void LineRel(int dx, int dy);
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void SetColor(int colour);
  void SetBkColor(int colour);
  // A user bit pattern: bit 15 first, one bit a pixel along the line, running on from line to
  // line; 0xFFFF is solid.
  void SetLineStyle(uint16_t pattern);
  void SetTextStyle(GraphicsFont font, TextDirection direction, int size);
  void OutText(std::string_view text);
  void OutTextXY(int x, int y, std::string_view text);
  // 0 outside the mode.
  int GetPixel(int x, int y) const;
  // The colour numbers of row y, left to right; empty when graphics is off or y is outside the
  // mode. Pixel x of the row is GetPixel(x, y).
  std::span<const uint8_t> Row(int y) const {
    if (!active_ || y < 0 || y >= mode_.height) return {};
    const auto width = static_cast<size_t>(mode_.width);
    return std::span<const uint8_t>(pixels_).subspan(static_cast<size_t>(y) * width, width);
  }
  void PutPixel(int x, int y, int colour);

  int colour() const { return colour_; }
  int background() const { return background_; }
  int x() const { return cx_; }
  int y() const { return cy_; }
  // Row-major colour numbers, width x height.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Width in pixels that `text` takes in the current text style.
  int TextWidth(std::string_view text) const;
  // Rows of the text's box in the current text style (its width when the text is vertical).
  // Text is placed by the top-left corner of its box; the stroked capitals begin on its top row.
  int TextHeight() const;

 private:
  bool active_ = false;
  GraphicsMode mode_{"VGA", 640, 480};
  std::vector<uint8_t> pixels_;
  int result_ = 0;
  int colour_ = 15;
  int background_ = 0;
  int cx_ = 0, cy_ = 0;
  uint16_t pattern_ = 0xFFFF;
  int patternBit_ = 0;
  GraphicsFont font_ = GraphicsFont::Bitmap8x8;
  TextDirection direction_ = TextDirection::Horizontal;
  int size_ = 1;
  void Plot(int x, int y);
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawText(int x, int y, std::string_view text);
  void TextPixel(int x, int y, int width, int u, int v);
  void TextStroke(int x, int y, int width, int u1, int v1, int u2, int v2);
  static int StrokedAdvance(uint8_t c);
};

}  // namespace cv
