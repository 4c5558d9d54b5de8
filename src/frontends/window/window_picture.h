#pragma once
// What the window shows: the PC screen as colour numbers 0..15 (the text screen drawn with the
// 8x16 font, or the graphics page at its own size), and that picture scaled by a whole factor
// into a surface with the border colour around it.

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/machine/frontend_options.h"
#include "platform/machine/platform.h"

namespace cv::window {

inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 16;
inline constexpr int TextPictureWidth = ScreenCols * GlyphWidth;    // 640
inline constexpr int TextPictureHeight = ScreenRows * GlyphHeight;  // 400
// The cursor is the underline from scan line 6 of an 8-line cell: the bottom quarter of the
// 16-pixel cell.
inline constexpr int CursorFirstRow = 12;
// Blinking text shows for half of this period and the cursor for half of the shorter one, about
// as fast as the PC's video adapters blink them.
inline constexpr int TextBlinkPeriodMs = 534;
inline constexpr int CursorBlinkPeriodMs = 267;
// The least border the window keeps around the picture, in window pixels.
inline constexpr int MinBorder = 8;

// The PC screen as colour numbers, row-major.
struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const ScreenPicture&) const = default;
};

// Which half of their periods the blinking text and the cursor are in.
struct BlinkPhase {
  bool textShown = true;    // blinking characters show their foreground
  bool cursorShown = true;  // the cursor shows (when it is switched on)
  bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase PhaseAt(uint64_t ms);
// Which of the two blinks a text screen shows: blinking characters, the cursor switched on inside
// it. A screen with neither (or the graphics page) looks the same in every phase.
struct Blinking {
  bool text = false;
  bool cursor = false;
};
Blinking BlinkingOn(const VideoMemory& video);
// Milliseconds from `ms` to the next change of a blink that `blinking` says is shown (at least
// 1); -1 when none is.
int MsToNextBlink(uint64_t ms, Blinking blinking);

// The text screen: each cell's glyph in its foreground colour (the low nibble of the attribute)
// on its background colour (bits 4..6); with bit 7 set the foreground blinks. The cursor, when
// visible, underlines its cell in the cell's foreground colour.
void DrawTextScreen(const VideoMemory& video, BlinkPhase phase, ScreenPicture& out);
// The graphics page: each pixel's colour number, 0 showing the background colour.
void DrawGraphicsScreen(const Graphics& graphics, ScreenPicture& out);
// Whichever of the two the platform shows now.
void DrawScreen(const Platform& platform, BlinkPhase phase, ScreenPicture& out);
// The colour around the picture: the border colour in text mode. Switching to a graphics mode
// resets the adapter's border register, so graphics pages show a black border.
int BorderColour(const Platform& platform);

// Where a picture of `width` x `height` stands in a window of `windowWidth` x `windowHeight`:
// the largest whole scale up to `mostScale` that leaves at least MinBorder on every side (at
// least 1), centred. Every picture pixel is a square of scale x scale window pixels, so the
// picture stays as sharp as the PC showed it.
struct Placement {
  int x = 0, y = 0;
  int scale = 1;
  bool operator==(const Placement&) const = default;
};
Placement FitPicture(int windowWidth, int windowHeight, int width, int height,
                     int mostScale = std::numeric_limits<int>::max());

// The zoom is the window's scale: at zoom z the window holds the largest picture of all modes,
// 720 x 480 (Hercules width, VGA height), z times over, with MinBorder around it. A whole zoom
// (--zoom=N, Ctrl-+ and Ctrl--) draws every picture pixel as a square of z x z window pixels; a
// window that opens to fit its display or is resized by hand takes the largest zoom that fits,
// which need not be whole (each picture pixel is then 1 or 2 ... window pixels wide, as the
// nearest picture pixel gives them).
inline constexpr int LargestPictureWidth = 720;
inline constexpr int LargestPictureHeight = 480;
struct FrameSize {
  int width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};
FrameSize FrameSizeAt(double zoom);
// The largest whole zoom (1 to MostZoom) whose frame fits `width` x `height`; 1 when none does.
int LargestZoom(int width, int height);
// The largest zoom (1 to MostZoom, not only whole ones) whose frame fits `width` x `height`; 1
// when none does.
double FittingZoom(int width, int height);

// Where the picture stands in the window at no more than `zoom`: the rectangle of window pixels
// it fills, centred, leaving at least MinBorder where the window allows. A whole zoom gives a
// whole scale (as FitPicture does); another zoom the largest scale up to it that fits, at least 1.
struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureArea&) const = default;
};
PictureArea PlacePicture(int windowWidth, int windowHeight, int width, int height, double zoom);
// The column of a picture `width` pixels wide under window point (x, y) when the picture fills
// `area`; nothing when the point is not on the picture.
std::optional<int> PictureColumnAt(const PictureArea& area, int width, int x, int y);

// Fills `target` with the border colour and draws the picture into it as PlacePicture places it
// at no more than `zoom`, each colour number as its PC palette colour. Returns false when the
// surface cannot be drawn.
bool PaintFrame(SDL_Surface* target, const ScreenPicture& picture, int borderColour,
                double zoom = std::numeric_limits<int>::max());

// The rectangle of picture pixels (x, y, width, height) in which `now` differs from `before`;
// empty (width 0) when they are the same, the whole picture when their sizes differ.
PictureArea ChangedArea(const ScreenPicture& before, const ScreenPicture& now);
// Draws only the window pixels that show the picture's `area` (as PaintFrame places the picture
// at `zoom`) and returns that rectangle of the window, for SDL_UpdateWindowSurfaceRects; the rest
// of the surface is left as it is. An empty area (nothing drawn) when the surface cannot be drawn.
PictureArea PaintPictureArea(SDL_Surface* target, const ScreenPicture& picture, const PictureArea& area,
                             double zoom = std::numeric_limits<int>::max());

}  // namespace cv::window
