// The PC screen as a picture of colour numbers, and that picture in a window surface.
#include "frontends/window/window_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/machine/png.h"
#include "frontends/window/glyphs.h"

namespace cv::window {

// The phase depends on the clock value alone, so equal times give equal phases and no blink state
// has to be kept. Both blinks show in the first half of their period and hide in the second, each
// with its own period.
BlinkPhase PhaseAt(uint64_t ms) {
  return BlinkPhase{ms % TextBlinkPeriodMs < TextBlinkPeriodMs / 2,
                    ms % CursorBlinkPeriodMs < (CursorBlinkPeriodMs + 1) / 2};
}

Blinking BlinkingOn(const VideoMemory& video) {
  Blinking blinking;
  // The cursor position counts from 1, and a cursor outside the screen does not blink.
  // DrawTextScreen applies the same test, so keep the two alike: otherwise the window would wake
  // for a cursor it never draws.
  blinking.cursor = video.cursorVisible && video.cursorRow >= 1 && video.cursorRow <= ScreenRows &&
                    video.cursorCol >= 1 && video.cursorCol <= ScreenCols;
  // One cell with the top attribute bit set is enough, even if its character is blank.
  blinking.text = std::any_of(video.cells.begin(), video.cells.end(),
                              [](const Cell& c) { return (c.attr & 0x80) != 0; });
  return blinking;
}

int MsToNextBlink(uint64_t ms, Blinking blinking) {
  // The maximum value stands for "nothing blinks" and becomes -1 at the end. Otherwise the nearer
  // of the two changes wins.
  uint64_t next = UINT64_MAX;
  if (blinking.text) next = std::min<uint64_t>(next, TextBlinkPeriodMs / 2 - ms % (TextBlinkPeriodMs / 2));
  if (blinking.cursor) next = std::min<uint64_t>(next, CursorBlinkPeriodMs / 2 - ms % (CursorBlinkPeriodMs / 2));
  // The extra millisecond puts the wake-up just past the change. If half a text period were 300
  // ms, a time of 250 would give 50 + 1 = 51, which lands at 301, inside the next half.
  return next == UINT64_MAX ? -1 : static_cast<int>(next) + 1;
}

void DrawTextScreen(const VideoMemory& video, BlinkPhase phase, ScreenPicture& out) {
  out.width = TextPictureWidth;
  out.height = TextPictureHeight;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  const bool cursorInScreen = video.cursorRow >= 1 && video.cursorRow <= ScreenRows && video.cursorCol >= 1 &&
                              video.cursorCol <= ScreenCols;
  const bool cursorDrawn = video.cursorVisible && phase.cursorShown && cursorInScreen;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int col = 0; col < ScreenCols; ++col) {
      const Cell& cell = video.cells[static_cast<size_t>(row * ScreenCols + col)];
      // The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in
      // bit 7. 0x9E is colour 14 on colour 1, blinking; the mask 0x07 keeps the blink bit out of
      // the background.
      const uint8_t foreground = cell.attr & 0x0F;
      const uint8_t background = (cell.attr >> 4) & 0x07;
      const bool hidden = (cell.attr & 0x80) != 0 && !phase.textShown;
      const bool cursorHere = cursorDrawn && row + 1 == video.cursorRow && col + 1 == video.cursorCol;
      const auto& glyph = TextGlyphs[cell.ch];
      for (int y = 0; y < GlyphHeight; ++y) {
        // A hidden cell loses its glyph but keeps its background. The cursor is put in afterwards,
        // so it shows over a hidden character too, in the cell's foreground colour.
        uint8_t bits = hidden ? 0 : glyph[static_cast<size_t>(y)];
        if (cursorHere && y >= CursorFirstRow) bits = 0xFF;
        uint8_t* line = &out.pixels[static_cast<size_t>((row * GlyphHeight + y) * out.width + col * GlyphWidth)];
        // The highest bit of a glyph row is its leftmost pixel.
        for (int x = 0; x < GlyphWidth; ++x) line[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

void DrawGraphicsScreen(const Graphics& graphics, ScreenPicture& out) {
  out.width = graphics.mode().width;
  out.height = graphics.mode().height;
  const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  // The page starts out filled with the background colour, because pixel value 0 means
  // "background" rather than colour 0. Changing the background therefore recolours every 0 pixel
  // without touching the page.
  out.pixels.assign(count, static_cast<uint8_t>(graphics.background() & 0x0F));
  const std::vector<uint8_t>& pixels = graphics.pixels();
  // A page with fewer pixels than its mode calls for leaves the rest in the background colour, and
  // one with more is cut off.
  const size_t n = std::min(count, pixels.size());
  for (size_t i = 0; i < n; ++i)
    if (pixels[i] != 0) out.pixels[i] = pixels[i] & 0x0F;
}

void DrawScreen(const Platform& platform, BlinkPhase phase, ScreenPicture& out) {
  if (platform.graphics.Active())
    DrawGraphicsScreen(platform.graphics, out);
  else
    DrawTextScreen(platform.video, phase, out);
}

// In graphics the border is colour 0; the text screen's border value is used only while graphics
// are off.
int BorderColour(const Platform& platform) { return platform.graphics.Active() ? 0 : platform.video.border & 0x0F; }

// Finds the largest whole scale that leaves MinBorder on each side in both directions, capped at
// mostScale, and centres the picture. The scale never drops below 1, so a window that is too small
// gives a negative position: a picture 640 wide in a window 600 wide starts at -20, and DrawArea
// clips it.
Placement FitPicture(int windowWidth, int windowHeight, int width, int height, int mostScale) {
  Placement p;
  if (width <= 0 || height <= 0) return p;
  p.scale = std::max(1, std::min({(windowWidth - 2 * MinBorder) / width, (windowHeight - 2 * MinBorder) / height,
                                  mostScale}));
  p.x = (windowWidth - width * p.scale) / 2;
  p.y = (windowHeight - height * p.scale) / 2;
  return p;
}

namespace {

// Window pixels of `zoom` pictures of `pixels` pixels; the small allowance keeps a zoom worked out
// from a frame's size (FittingZoom) giving back that frame's size.
int Scaled(int pixels, double zoom) { return static_cast<int>(std::floor(pixels * zoom + 1e-9)); }

bool Whole(double zoom) { return zoom == std::floor(zoom); }

}  // namespace

// The border is added after scaling, so it stays MinBorder wide on each side at every zoom.
FrameSize FrameSizeAt(double zoom) {
  return FrameSize{Scaled(LargestPictureWidth, zoom) + 2 * MinBorder,
                   Scaled(LargestPictureHeight, zoom) + 2 * MinBorder};
}

// The inverse of FrameSizeAt: it takes the borders off first and lets the tighter direction
// decide. A frame too small for zoom 1 still gives 1, so the result may need more room than was
// given.
double FittingZoom(int width, int height) {
  const double fit = std::min(static_cast<double>(width - 2 * MinBorder) / LargestPictureWidth,
                              static_cast<double>(height - 2 * MinBorder) / LargestPictureHeight);
  return std::clamp(fit, 1.0, static_cast<double>(MostZoom));
}

PictureArea PlacePicture(int windowWidth, int windowHeight, int width, int height, double zoom) {
  if (width <= 0 || height <= 0) return PictureArea{};
  // A whole zoom steps down to whole scales only, which keeps picture pixels equal in size: at
  // zoom 2 with room for 1.9, the picture is drawn at 1. A fractional zoom would use the 1.9.
  if (Whole(zoom)) {
    const Placement whole = FitPicture(windowWidth, windowHeight, width, height,
                                       static_cast<int>(std::min(zoom, static_cast<double>(MostZoom))));
    return PictureArea{whole.x, whole.y, width * whole.scale, height * whole.scale};
  }
  const double fit = std::min(static_cast<double>(windowWidth - 2 * MinBorder) / width,
                              static_cast<double>(windowHeight - 2 * MinBorder) / height);
  // The zoom is an upper limit and the window may lower it, but not below 1. At 1.5 a picture 640
  // wide becomes 960 and, in a window 1000 wide, starts at 20.
  const double scale = std::max(1.0, std::min(fit, zoom));
  PictureArea area{0, 0, Scaled(width, scale), Scaled(height, scale)};
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

// Turns a window position back into a picture column; the right and bottom edges are already
// outside, so the result stays below `width`. With the area at 80, 1280 wide, and a 640-column
// picture, x = 83 gives 3 * 640 / 1280 = column 1.
std::optional<int> PictureColumnAt(const PictureArea& area, int width, int x, int y) {
  if (area.width <= 0 || x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height)
    return std::nullopt;
  return static_cast<int>(static_cast<int64_t>(x - area.x) * width / area.width);
}

// Tries whole zooms upwards while the next frame fits both ways. The result is 1 even when the
// frame at zoom 1 does not fit.
int LargestZoom(int width, int height) {
  int zoom = 1;
  while (zoom < MostZoom && FrameSizeAt(zoom + 1).width <= width && FrameSizeAt(zoom + 1).height <= height) ++zoom;
  return zoom;
}

namespace {

void StorePixel(uint8_t* at, int bytesPerPixel, Uint32 value) {
  switch (bytesPerPixel) {
    case 4: std::memcpy(at, &value, 4); break;
    case 3:
      // Three-byte pixels have no integer type to copy, so the bytes are laid out by hand in the
      // machine's own order.
      if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        at[0] = static_cast<uint8_t>(value), at[1] = static_cast<uint8_t>(value >> 8),
        at[2] = static_cast<uint8_t>(value >> 16);
      } else {
        at[0] = static_cast<uint8_t>(value >> 16), at[1] = static_cast<uint8_t>(value >> 8),
        at[2] = static_cast<uint8_t>(value);
      }
      break;
    case 2: {
      // Narrowing before the copy picks the low 16 bits on either byte order; copying two bytes
      // straight from the 32-bit value would take the wrong half on a big-endian machine.
      auto v = static_cast<Uint16>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    default: *at = static_cast<uint8_t>(value); break;
  }
}

// The PC palette in the surface's own pixel values.
std::array<Uint32, 16> SurfaceColours(const SDL_PixelFormat* format) {
  std::array<Uint32, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = PcPalette()[i];
    colours[i] = SDL_MapRGB(format, c.r, c.g, c.b);
  }
  return colours;
}

// Window pixels from `first` up to `last` (relative to the picture's placed edge) that show the
// picture pixels from `from` up to `to`, when `pixels` picture pixels fill `placed` window pixels.
int FirstShowing(int64_t from, int pixels, int placed) {
  // Division rounded up, the counterpart of the rounding down in DrawArea. With 3 picture pixels
  // over 5 window pixels, the pixels start at 0, 2 and 4 and end at 5, so neighbouring areas meet
  // without a gap or an overlap.
  return static_cast<int>((from * placed + pixels - 1) / pixels);
}

// Both painting functions check this before DrawArea, which indexes the pixels without a check of
// its own.
bool PictureIsWhole(const ScreenPicture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() >= static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
}

// Draws the window pixels of the picture's `area` as `place` lays the picture out; returns the
// window rectangle drawn.
PictureArea DrawArea(SDL_Surface* target, const ScreenPicture& picture, const PictureArea& place,
                     const PictureArea& area, const std::array<Uint32, 16>& colours) {
  // These limits clip to the surface, not to the picture, so `area` must lie inside the picture.
  // The last values are exclusive.
  const int firstX = std::max(0, place.x + FirstShowing(area.x, picture.width, place.width));
  const int lastX = std::min(target->w, place.x + FirstShowing(area.x + area.width, picture.width, place.width));
  const int firstY = std::max(0, place.y + FirstShowing(area.y, picture.height, place.height));
  const int lastY = std::min(target->h, place.y + FirstShowing(area.y + area.height, picture.height, place.height));
  if (firstX >= lastX || firstY >= lastY) return PictureArea{};
  // The source column of each window column is the same on every line, so the divisions are done
  // once here rather than for each pixel.
  std::vector<int> column(static_cast<size_t>(lastX - firstX));
  for (int x = firstX; x < lastX; ++x)
    column[static_cast<size_t>(x - firstX)] = static_cast<int>(static_cast<int64_t>(x - place.x) * picture.width /
                                                               place.width);
  const int bpp = target->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(target->pixels);
  for (int y = firstY; y < lastY; ++y) {
    const size_t row = static_cast<size_t>(static_cast<int64_t>(y - place.y) * picture.height / place.height);
    const uint8_t* source = &picture.pixels[row * static_cast<size_t>(picture.width)];
    // Lines are `pitch` bytes apart, which can be more than the width times the pixel size.
    uint8_t* line = base + static_cast<size_t>(y) * static_cast<size_t>(target->pitch);
    for (int x = firstX; x < lastX; ++x)
      StorePixel(line + static_cast<size_t>(x) * static_cast<size_t>(bpp), bpp,
                 colours[source[column[static_cast<size_t>(x - firstX)]] & 0x0F]);
  }
  return PictureArea{firstX, firstY, lastX - firstX, lastY - firstY};
}

}  // namespace

bool PaintFrame(SDL_Surface* target, const ScreenPicture& picture, int borderColour, double zoom) {
  if (!target || !target->format) return false;
  const std::array<Uint32, 16> colours = SurfaceColours(target->format);
  // The whole surface takes the border colour first, so whatever the picture does not cover is
  // border. An incomplete picture leaves just that and still counts as painted.
  if (SDL_FillRect(target, nullptr, colours[static_cast<size_t>(borderColour & 0x0F)]) != 0) return false;
  if (!PictureIsWhole(picture)) return true;
  const PictureArea place = PlacePicture(target->w, target->h, picture.width, picture.height, zoom);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  DrawArea(target, picture, place, PictureArea{0, 0, picture.width, picture.height}, colours);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

// Repaints part of a picture without filling the border, so the surface must already hold the rest
// at the same size and zoom. The result is in window pixels, and empty when nothing was drawn.
PictureArea PaintPictureArea(SDL_Surface* target, const ScreenPicture& picture, const PictureArea& area, double zoom) {
  if (!target || !target->format || !PictureIsWhole(picture) || area.width <= 0 || area.height <= 0)
    return PictureArea{};
  const PictureArea place = PlacePicture(target->w, target->h, picture.width, picture.height, zoom);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return PictureArea{};
  const PictureArea drawn = DrawArea(target, picture, place, area, SurfaceColours(target->format));
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return drawn;
}

PictureArea ChangedArea(const ScreenPicture& before, const ScreenPicture& now) {
  // Pictures of different sizes cannot be compared pixel by pixel, so the whole new picture counts
  // as changed.
  if (before.width != now.width || before.height != now.height || before.pixels.size() != now.pixels.size())
    return PictureArea{0, 0, now.width, now.height};
  if (!PictureIsWhole(now)) return PictureArea{};
  const size_t width = static_cast<size_t>(now.width);
  int top = -1, bottom = -1, left = now.width, right = -1;
  for (int y = 0; y < now.height; ++y) {
    const uint8_t* a = &before.pixels[static_cast<size_t>(y) * width];
    const uint8_t* b = &now.pixels[static_cast<size_t>(y) * width];
    // Besides saving time, skipping equal rows is what stops the two scans below: they have no
    // bounds check and rely on the row holding a difference.
    if (std::memcmp(a, b, width) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int first = 0, last = now.width - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return PictureArea{};
  // The smallest rectangle around all differences, with both ends included. Changes at column 5,
  // row 2 and column 9, row 7 give x 5, y 2, width 5, height 6.
  return PictureArea{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace cv::window
