// The Epson 9-pin printer's commands.
#include "display/epson.h"

namespace cv::epson {

namespace {
constexpr char Esc = '\x1B';
constexpr char LineFeed = '\n';
constexpr uint8_t FormFeedByte = 12;
}  // namespace

void Reset(ByteSink& printer) { printer.Write(std::string{Esc, '@'}); }

void LineSpacing(ByteSink& printer, uint8_t n) { printer.Write(std::string{Esc, 'A', static_cast<char>(n)}); }

void FormFeed(ByteSink& printer) { printer.WriteByte(FormFeedByte); }

void AppendBandStart(std::string& bytes, bool doubleDensity, int columns) {
  bytes += LineFeed;
  bytes += Esc;
  bytes += doubleDensity ? 'L' : 'K';
  // The low byte goes first: a screen of 480 rows, each sent twice after a margin of 20, has 480 *
  // 2 + 20 = 980 columns, 0x3D4, so 0xD4 and then 0x03 go out.
  bytes += static_cast<char>(columns & 0xFF);
  bytes += static_cast<char>((columns >> 8) & 0xFF);
}

}  // namespace cv::epson
