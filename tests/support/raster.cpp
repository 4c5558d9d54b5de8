/*
 * Turns drawn pages and PNG, PDF or SVG files into pixel arrays and measures ink, colour and
 * difference on them. Pages are drawn with cairo directly, while PDF and SVG files first pass
 * through an external converter that leaves a PNG in a temporary directory. Each route ends in
 * RasterAccess::Make, which flattens the picture and keeps its resolution and origin. The point
 * queries use these two to turn page coordinates in points into pixels; the comparison and the ink
 * count work on pixels alone. RunProgram starts the converters and the page count tool, and
 * DocumentCapture collects documents as they are written.
 */
#include "support/raster.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It stands outside the namespace so that it names
// the C library's variable, which RunProgram hands on to its children.
extern char** environ;

namespace cv::test {

namespace fs = std::filesystem;

namespace {

// Read position in a PNG held in memory; the string is borrowed and must outlive the cairo call
// that reads it.
struct PngReader {
  const std::string* bytes;
  size_t at = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // Cairo wants exactly `length` bytes or an error. A truncated PNG therefore yields an error
  // surface, which Make reports as an exception.
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->data() + r->at, length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

class RasterAccess {
 public:
  // Takes over `surface` and destroys it on the error path as well as at the end, so callers must
  // not touch it afterwards. `left` and `top` are the page position, in points, of the first
  // pixel.
  static Raster Make(cairo_surface_t* surface, double dpi, double left, double top) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      throw std::runtime_error("no picture");
    }
    // Everything is composed over white, so that transparent parts read as paper.
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(flat);
    Raster r;
    r.width_ = w;
    r.height_ = h;
    r.dpi_ = dpi;
    r.left_ = left;
    r.top_ = top;
    r.pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const unsigned char* data = cairo_image_surface_get_data(flat);
    // Rows in cairo's memory may be padded, so the source advances by the stride while `pixels_`
    // is packed at `w` per row.
    const int stride = cairo_image_surface_get_stride(flat);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        r.pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            *reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + 4 * x);
    cairo_surface_destroy(flat);
    cairo_surface_destroy(surface);
    return r;
  }
};

Raster Raster::OfPage(const Page& page, double dpi) {
  return OfPageWindow(page, dpi, 0, 0, page.size.width, page.size.height);
}

// Sizes round up so that a partly covered last pixel is kept: a window 100.3 pixels wide gets 101.
Raster Raster::OfPageWindow(const Page& page, double dpi, double left, double top, double width, double height) {
  const double scale = dpi / PointsPerInch;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(width * scale)),
                                                        static_cast<int>(std::ceil(height * scale)));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  // Coming after the scale, this shift is measured in points, and page point (left, top) lands on
  // pixel (0, 0).
  cairo_translate(cr, -left, -top);
  page.draw(cr);
  cairo_destroy(cr);
  return RasterAccess::Make(surface, dpi, left, top);
}

Raster Raster::OfPngBytes(const std::string& bytes, double dpi) {
  PngReader reader{&bytes};
  return RasterAccess::Make(cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader), dpi, 0, 0);
}

Raster Raster::OfPngFile(const fs::path& file, double dpi) { return OfPngBytes(ReadBytes(file), dpi); }

Raster Raster::OfPdfFile(const fs::path& file, int page, double dpi) {
  TempDir dir;
  // The converter runs inside the temporary directory, hence the absolute input path. With
  // -singlefile the output is named page.png, without a page number.
  const std::string n = std::to_string(page), r = std::to_string(static_cast<int>(dpi));
  if (RunProgram({"pdftoppm", "-f", n, "-l", n, "-r", r, "-png", "-singlefile", fs::absolute(file).string(), "page"},
                 dir.path()) != 0)
    throw std::runtime_error("pdftoppm failed on " + file.string());
  return OfPngFile(dir.path() / "page.png", dpi);
}

Raster Raster::OfSvgFile(const fs::path& file, double dpi) {
  TempDir dir;
  const std::string r = std::to_string(static_cast<int>(dpi));
  if (RunProgram({"rsvg-convert", "-d", r, "-p", r, "-o", "page.png", fs::absolute(file).string()}, dir.path()) != 0)
    throw std::runtime_error("rsvg-convert failed on " + file.string());
  return OfPngFile(dir.path() / "page.png", dpi);
}

std::optional<Raster::Box> Raster::InkBox() const {
  // The box starts inside out, so `right` stays -1 when no pixel is ink.
  int left = width_, top = height_, right = -1, bottom = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint32_t v = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      // Ink is judged by the darkest channel, so pure red counts as ink although one of its
      // channels is full.
      if (std::min({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF}) >= 160) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right < 0) return std::nullopt;
  const double point = PointsPerInch / dpi_;
  // The +1 takes in the last pixel's far edge: at 2 pixels per point and origin 0, columns 10 to
  // 19 give 5 to 10 points.
  return Box{left_ + left * point, top_ + top * point, left_ + (right + 1) * point, top_ + (bottom + 1) * point};
}

Rgb Raster::At(double x, double y) const {
  const double scale = dpi_ / PointsPerInch;
  // Floor, not a plain cast: a point just left of or above the picture must give -1 and be
  // rejected, where truncation would give pixel 0.
  const int px = static_cast<int>(std::floor((x - left_) * scale)),
            py = static_cast<int>(std::floor((y - top_) * scale));
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return {};
  const uint32_t v = pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)];
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

bool Raster::InkAt(double x, double y) const {
  const Rgb c = At(x, y);
  return std::min({c.r, c.g, c.b}) < 160;
}

double Raster::InkShare(double x1, double y1, double x2, double y2, int samples) const {
  int ink = 0;
  for (int i = 0; i < samples; ++i) {
    // Samples include both ends: five of them fall at 0, 0.25, 0.5, 0.75 and 1. A single sample
    // takes the start point, which avoids dividing by zero; `samples` must be at least 1.
    const double t = samples == 1 ? 0 : static_cast<double>(i) / (samples - 1);
    ink += InkAt(x1 + t * (x2 - x1), y1 + t * (y2 - y1)) ? 1 : 0;
  }
  return static_cast<double>(ink) / samples;
}

bool Raster::AnyInk(double left, double top, double right, double bottom) const {
  // One pixel per step, so thin lines are not stepped over.
  const double step = PointsPerInch / dpi_;
  for (double y = top; y <= bottom; y += step)
    for (double x = left; x <= right; x += step)
      if (InkAt(x, y)) return true;
  return false;
}

namespace {

// The largest difference in one colour channel; the unused top byte is ignored. 0x102030 against
// 0x132020 gives 16.
int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16})
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// The pixels of `a` (rows of `aWidth`) that no pixel of `b` (rows of `bWidth`) within one pixel
// matches, over the first `width` x `height` pixels of both.
int Unmatched(const std::vector<uint32_t>& a, int aWidth, const std::vector<uint32_t>& b, int bWidth, int width,
              int height, int tolerance) {
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t v = a[static_cast<size_t>(y) * static_cast<size_t>(aWidth) + static_cast<size_t>(x)];
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          matched =
              ChannelDistance(v, b[static_cast<size_t>(ny) * static_cast<size_t>(bWidth) + static_cast<size_t>(nx)]) <=
              tolerance;
        }
      if (!matched) ++count;
    }
  return count;
}

}  // namespace

int Raster::PixelsApart(const Raster& other, int tolerance) const {
  // Rounding may make sizes differ by one pixel; the surplus row or column is then left out of the
  // comparison.
  if (std::abs(width_ - other.width_) > 1 || std::abs(height_ - other.height_) > 1)
    throw std::runtime_error("pictures of " + std::to_string(width_) + "x" + std::to_string(height_) + " and " +
                             std::to_string(other.width_) + "x" + std::to_string(other.height_));
  const int width = std::min(width_, other.width_), height = std::min(height_, other.height_);
  // Both directions are needed. Where only `other` has a one-pixel line, the white pixels here
  // still find white beside it, and only the second pass counts the line.
  return Unmatched(pixels_, width_, other.pixels_, other.width_, width, height, tolerance) +
         Unmatched(other.pixels_, other.width_, pixels_, width_, width, height, tolerance);
}

int Raster::InkedPixels() const {
  int count = 0;
  for (uint32_t v : pixels_)
    if (std::min({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF}) < 160) ++count;
  return count;
}

bool ToolPresent(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With <=, an empty last entry is tried too: "/a:" ends with an empty directory, which makes the
  // candidate relative to the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int RunProgram(const std::vector<std::string>& args, const fs::path& dir, std::string* out) {
  // argv needs writable strings, and its pointers refer into `text`, which must stay unchanged
  // until the spawn.
  std::vector<std::string> text = args;
  std::vector<char*> argv;
  for (std::string& a : text) argv.push_back(a.data());
  argv.push_back(nullptr);
  TempDir outDir;
  const fs::path outFile = outDir.path() / "output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out ? outFile.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path old = fs::current_path();
  // The child inherits this directory. The change affects the whole process until it is restored,
  // so other threads must not depend on the current directory meanwhile.
  fs::current_path(dir);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  // The shell's code for a command that cannot be found.
  if (spawned != 0) return 127;
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out) *out = ReadBytes(outFile);
  // A child killed by a signal is reported as shells do: signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> PdfPageCount(const fs::path& file) {
  std::string text;
  if (RunProgram({"pdfinfo", fs::absolute(file).string()}, fs::current_path(), &text) != 0) return std::nullopt;
  const size_t at = text.find("Pages:");
  if (at == std::string::npos) return std::nullopt;
  // Skips the six characters of "Pages:"; atoi passes over the blanks before the number.
  return std::atoi(text.c_str() + at + 6);
}

// Each call replaces the current document's whole content; a new document begins only when none is
// open.
void DocumentCapture::Update(std::string_view bytes) {
  ++updates;
  if (!open_) documents.emplace_back();
  open_ = true;
  documents.back() = std::string(bytes);
}

// Adds to the open document, so an Update must have come first.
void DocumentCapture::Append(std::string_view bytes) {
  ++updates;
  if (!open_) throw std::logic_error("a document grew before it began");
  documents.back() += bytes;
}

}  // namespace cv::test
