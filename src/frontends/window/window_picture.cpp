// The PC screen as a picture of colour numbers, and that picture in a window surface.
#include "frontends/window/window_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/png.h"
#include "frontends/window/glyphs.h"

namespace cv::window {

BlinkPhase PhaseAt(uint64_t ms) {
  return BlinkPhase{ms % TextBlinkPeriodMs < TextBlinkPeriodMs / 2, ms % CursorBlinkPeriodMs < (CursorBlinkPeriodMs + 1) / 2};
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
      const uint8_t foreground = cell.attr & 0x0F;
      const uint8_t background = (cell.attr >> 4) & 0x07;
      const bool hidden = (cell.attr & 0x80) != 0 && !phase.textShown;
      const bool cursorHere = cursorDrawn && row + 1 == video.cursorRow && col + 1 == video.cursorCol;
      const auto& glyph = TextGlyphs[cell.ch];
      for (int y = 0; y < GlyphHeight; ++y) {
        uint8_t bits = hidden ? 0 : glyph[static_cast<size_t>(y)];
        if (cursorHere && y >= CursorFirstRow) bits = 0xFF;
        uint8_t* line = &out.pixels[static_cast<size_t>((row * GlyphHeight + y) * out.width + col * GlyphWidth)];
        for (int x = 0; x < GlyphWidth; ++x) line[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

void DrawGraphicsScreen(const Graphics& graphics, ScreenPicture& out) {
  out.width = graphics.mode().width;
  out.height = graphics.mode().height;
  const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  out.pixels.assign(count, static_cast<uint8_t>(graphics.background() & 0x0F));
  const std::vector<uint8_t>& pixels = graphics.pixels();
  const size_t n = std::min(count, pixels.size());
  for (size_t i = 0; i < n; ++i)
    if (pixels[i] != 0) out.pixels[i] = pixels[i] & 0x0F;
}

void DrawScreen(const Platform& platform, BlinkPhase phase, ScreenPicture& out) {
  if (platform.graphics.Active()) DrawGraphicsScreen(platform.graphics, out);
  else DrawTextScreen(platform.video, phase, out);
}

int BorderColour(const Platform& platform) { return platform.graphics.Active() ? 0 : platform.video.border & 0x0F; }

Placement FitPicture(int windowWidth, int windowHeight, int width, int height, int mostScale) {
  Placement p;
  if (width <= 0 || height <= 0) return p;
  p.scale = std::max(1, std::min({(windowWidth - 2 * MinBorder) / width, (windowHeight - 2 * MinBorder) / height, mostScale}));
  p.x = (windowWidth - width * p.scale) / 2;
  p.y = (windowHeight - height * p.scale) / 2;
  return p;
}

std::optional<int> PictureColumnAt(const Placement& place, int width, int height, int x, int y) {
  if (place.scale <= 0 || x < place.x || y < place.y) return std::nullopt;
  const int column = (x - place.x) / place.scale, row = (y - place.y) / place.scale;
  if (column >= width || row >= height) return std::nullopt;
  return column;
}

FrameSize FrameSizeAt(int zoom) {
  return FrameSize{LargestPictureWidth * zoom + 2 * MinBorder, LargestPictureHeight * zoom + 2 * MinBorder};
}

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
      if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        at[0] = static_cast<uint8_t>(value), at[1] = static_cast<uint8_t>(value >> 8), at[2] = static_cast<uint8_t>(value >> 16);
      } else {
        at[0] = static_cast<uint8_t>(value >> 16), at[1] = static_cast<uint8_t>(value >> 8), at[2] = static_cast<uint8_t>(value);
      }
      break;
    case 2: {
      auto v = static_cast<Uint16>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    default: *at = static_cast<uint8_t>(value); break;
  }
}

}  // namespace

bool PaintFrame(SDL_Surface* target, const ScreenPicture& picture, int borderColour, int zoom) {
  if (!target || !target->format) return false;
  std::array<Uint32, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = PcPalette()[i];
    colours[i] = SDL_MapRGB(target->format, c.r, c.g, c.b);
  }
  if (SDL_FillRect(target, nullptr, colours[static_cast<size_t>(borderColour & 0x0F)]) != 0) return false;
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return true;
  const Placement place = FitPicture(target->w, target->h, picture.width, picture.height, zoom);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const int bpp = target->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(target->pixels);
  // The picture's columns and rows that land inside the surface.
  const int firstX = std::max(0, place.x), lastX = std::min(target->w, place.x + picture.width * place.scale);
  const int firstY = std::max(0, place.y), lastY = std::min(target->h, place.y + picture.height * place.scale);
  for (int y = firstY; y < lastY; ++y) {
    const uint8_t* source = &picture.pixels[static_cast<size_t>((y - place.y) / place.scale) * static_cast<size_t>(picture.width)];
    uint8_t* line = base + static_cast<size_t>(y) * static_cast<size_t>(target->pitch);
    for (int x = firstX; x < lastX; ++x)
      StorePixel(line + static_cast<size_t>(x) * static_cast<size_t>(bpp), bpp,
                 colours[source[(x - place.x) / place.scale] & 0x0F]);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

}  // namespace cv::window
