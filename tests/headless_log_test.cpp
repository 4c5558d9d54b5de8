// The screen log: snapshot format, waits, tones, the end of the script and the exit snapshot.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "frontends/headless/headless_frontend.h"
#include "platform/machine/png.h"
#include "support/harness.h"

namespace cv {
namespace {

// The line break is part of the repeated string, so nested calls build a screen: the inner one
// makes a row, the outer one stacks rows. A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A blank screen as the log shows it: 25 rows of 80 blanks, 25 rows of attribute 07.
std::string BlankScreenRows() { return Repeat(std::string(80, ' ') + "\n", 25) + Repeat(Repeat("07", 80) + "\n", 25); }

TEST(HeadlessScreenSnapshot, TextSnapshotIsExact) {
  VideoMemory v;
  v.at(1, 1) = Cell{'A', 0x1F};
  // The character is replaced in the text rows, but its attribute must still come out as 6E in the
  // attribute rows.
  v.at(1, 2) = Cell{0x00, 0x6E};    // shows as a blank
  v.at(2, 80) = Cell{0x10, 0x70};   // the right-pointing triangle
  v.at(25, 80) = Cell{0x87, 0x87};  // "ç", blinking
  v.cursorRow = 12;
  v.cursorCol = 30;
  v.cursorVisible = true;
  v.border = 1;
  std::string expected = "=== wait 7 text cursor=12,30 on border=1 ===\n";
  expected += "A" + std::string(79, ' ') + "\n";
  // The triangle takes three bytes in UTF-8 but fills one column, so 79 blanks come before it.
  // Rows are measured in characters, not bytes.
  expected += std::string(79, ' ') + "\xE2\x96\xBA\n";
  // Rows 3 to 24 are untouched, which makes 22 blank rows between the two at the top and the last
  // one.
  expected += Repeat(std::string(80, ' ') + "\n", 22);
  expected += std::string(79, ' ') + "\xC3\xA7\n";
  // An attribute row has two hex digits per cell and no separators: 1F and 6E for the first two
  // cells, then 78 times 07, gives 160 digits.
  expected += "1F6E" + Repeat("07", 78) + "\n";
  expected += Repeat("07", 79) + "70\n";
  expected += Repeat(Repeat("07", 80) + "\n", 22);
  expected += Repeat("07", 79) + "87\n";
  EXPECT_EQ(TextSnapshot(v, "wait 7"), expected);

  v.cursorVisible = false;
  v.border = 0;
  v.cursorRow = 1;
  v.cursorCol = 1;
  // The header is 43 characters long with "off" and one-digit numbers, so the comparison stops
  // just before the line break.
  EXPECT_EQ(TextSnapshot(v, "exit 0").substr(0, 43), "=== exit 0 text cursor=1,1 off border=0 ===");
}

TEST(HeadlessScreenLogReader, RefusesATextRowThatIsNot80Characters) {
  VideoMemory v;
  // This byte becomes a two-byte UTF-8 character, which must be read back as the single byte 0x87.
  // It also marks row 3 for the search below.
  v.at(3, 1).ch = 0x87;
  std::string log = TextSnapshot(v, "wait 1");
  test::ScreenLog read = test::ParseScreenLog(log);
  ASSERT_EQ(read.snapshots.size(), 1u);
  EXPECT_EQ(read.snapshots[0].RowCp437(3), "\x87" + std::string(79, ' '));
  std::string shortRow = log;
  // Adding 2 skips both bytes of the character, so a blank is removed. The row then has 79
  // characters but still 80 bytes, so a reader that counted bytes would wrongly accept it.
  shortRow.erase(shortRow.find("\xC3\xA7") + 2, 1);  // row 3 loses one blank
  EXPECT_THROW(test::ParseScreenLog(shortRow), std::runtime_error);
}

TEST(HeadlessFrontendRun, LogsEveryWaitTonesAndTheEndOfTheScript) {
  test::Harness h("a<F1>");
  Platform& p = h.platform();
  // Capturing has to start before the run, since the message about the ended script is written
  // during it.
  testing::internal::CaptureStderr();
  int code = h.Run([&](Program&) {
    // Asking whether a key waits logs nothing: the first log entry comes from the read that
    // follows.
    EXPECT_TRUE(p.keyboard.KeyWaiting());
    EXPECT_EQ(p.keyboard.ReadByte(), 'a');  // wait 1
    // The change falls between two waits, so the snapshot of wait 1 must still be blank and that
    // of wait 2 must show the letter.
    p.video.at(1, 1).ch = 'Z';
    EXPECT_EQ(p.keyboard.ReadByte(), 0);   // wait 2: the extended key
    EXPECT_EQ(p.keyboard.ReadByte(), 59);  // already queued: no wait
    EXPECT_FALSE(p.keyboard.KeyWaiting());
    p.Sound(900, 250);
    // With no key left this call does not return; the run is left from inside it and ends with
    // code 254.
    p.keyboard.WaitUntilKeyPressed();  // wait 3: the script is used up
    ADD_FAILURE() << "the run goes on past the end of the script";
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 254);
  EXPECT_EQ(err, "curvador: key script ended\n");

  std::string withZ = "Z" + std::string(79, ' ') + "\n" + Repeat(std::string(80, ' ') + "\n", 24) +
                      Repeat(Repeat("07", 80) + "\n", 25);
  std::string expected = "=== wait 1 text cursor=1,1 on border=0 ===\n" + BlankScreenRows() +
                         "=== wait 2 text cursor=1,1 on border=0 ===\n" + withZ + "=== tone 900 250 ===\n" +
                         "=== wait 3 text cursor=1,1 on border=0 ===\n" + withZ +
                         "=== exit 254 text cursor=1,1 on border=0 ===\n" + withZ;
  EXPECT_EQ(h.ReadFile("screen.log"), expected);

  test::ScreenLog log = h.Log();
  // There are five events but four snapshots, because a tone is logged without a picture of the
  // screen.
  ASSERT_EQ(log.snapshots.size(), 4u);
  EXPECT_EQ(log.events, (std::vector<std::string>{"wait 1", "wait 2", "tone 900 250", "wait 3", "exit 254"}));
  EXPECT_EQ(log.snapshots[1].Row(1).substr(0, 1), "Z");
  EXPECT_EQ(log.tones, (std::vector<test::Tone>{{900, 250}}));
}

TEST(HeadlessFrontendRun, FlushDiscardsNoScriptKeys) {
  test::Harness h("xy");
  Platform& p = h.platform();
  // Script keys count as not yet typed, so emptying the keyboard buffer must leave them alone,
  // both before the first read and between two reads.
  p.keyboard.Flush();
  EXPECT_TRUE(p.keyboard.KeyWaiting());
  EXPECT_EQ(p.keyboard.ReadByte(), 'x');
  p.keyboard.Flush();
  EXPECT_EQ(p.keyboard.ReadByte(), 'y');
  EXPECT_EQ(h.frontend().keysLeft(), 0u);
}

TEST(HeadlessFrontendRun, RunTimeErrorIsReportedAndEndsWithItsCode) {
  test::Harness h("");
  // The border is set before the run so that the exit snapshot can be seen to show the current
  // screen state and not defaults.
  h.platform().video.border = 1;
  testing::internal::CaptureStderr();
  int code = h.Run([](Program&) { RunError(106, "DADOS.TXT line 3: 'x' is not a number"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 106: DADOS.TXT line 3: 'x' is not a number\n");
  EXPECT_EQ(code, 106);
  // The script is empty, but no key is asked for, so there is no wait entry and the error code is
  // kept instead of 254.
  EXPECT_EQ(h.ReadFile("screen.log"), "=== exit 106 text cursor=1,1 on border=1 ===\n" + BlankScreenRows());
}

TEST(HeadlessFrontendRun, OtherFailuresCountAsRangeErrorAndNormalEndsAreQuiet) {
  test::Harness h("");
  testing::internal::CaptureStderr();
  // An exception that does not come from RunError gets code 201, with its own text as the message.
  EXPECT_EQ(h.Run([](Program&) { throw std::length_error("too long"); }), 201);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 201: too long\n");

  test::Harness quiet("");
  testing::internal::CaptureStderr();
  EXPECT_EQ(quiet.Run([](Program&) { throw ProgramExit{0}; }), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // With "on" the header has 42 characters, so 43 take in its line break as well.
  EXPECT_EQ(quiet.ReadFile("screen.log").substr(0, 43), "=== exit 0 text cursor=1,1 on border=0 ===\n");
}

// Reads the IDAT rows of a PNG written by EncodePalettePng back into bytes.
std::string InflatedImageData(const std::string& png) {
  std::string idat;
  // The walk starts after the 8-byte signature. A chunk is length, type, data and CRC, or 12 bytes
  // plus the data: an IHDR of 13 bytes moves the position from 8 to 33.
  for (size_t pos = 8; pos + 12 <= png.size();) {
    // The length is stored high byte first. The casts to uint8_t keep bytes from 0x80 up from
    // being sign-extended where char is signed.
    uint32_t len = (uint32_t(uint8_t(png[pos])) << 24) | (uint32_t(uint8_t(png[pos + 1])) << 16) |
                   (uint32_t(uint8_t(png[pos + 2])) << 8) | uint8_t(png[pos + 3]);
    // The zlib stream may be split over several IDAT chunks, so their data is joined before it is
    // inflated.
    if (png.compare(pos + 4, 4, "IDAT") == 0) idat += png.substr(pos + 8, len);
    pos += 12 + len;
  }
  // The buffer must hold the whole image: 480 rows of 321 bytes are 154080, well under 1 MiB.
  // Larger data makes uncompress fail and yields the error text.
  std::string raw(1 << 20, '\0');
  uLongf size = raw.size();
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                 idat.size()) != Z_OK)
    return "(bad zlib data)";
  raw.resize(size);
  return raw;
}

TEST(HeadlessPng, PaletteImageOfFourBitPixels) {
  std::vector<uint8_t> pixels{1, 2, 3, 15, 0, 9};  // 3 x 2
  std::string png = EncodePalettePng(3, 2, pixels, PcPalette());
  // The sum is the signature, the IHDR chunk and a PLTE chunk of 12 + 48 bytes, so the fixed
  // offsets below stay inside the string.
  ASSERT_GT(png.size(), 8u + 25 + 60);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // IHDR: length 13, width 3, height 2, 4 bits, palette colour, deflate, no filter, no interlace.
  EXPECT_EQ(png.substr(8, 25 - 4), std::string("\0\0\0\x0DIHDR\0\0\0\x03\0\0\0\x02\x04\x03\0\0\0", 21));
  // A chunk's CRC covers its type and data but not its length: 4 + 13 bytes from offset 12.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  const std::string crcBytes{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
  EXPECT_EQ(png.substr(29, 4), crcBytes);
  // PLTE: 16 entries of 3 bytes, blue 00 00 AA second, brown AA 55 00 seventh, white last.
  EXPECT_EQ(png.substr(33, 8), std::string("\0\0\0\x30PLTE", 8));
  // Palette data starts at 41, after the 8 bytes of length and type at 33. Entry n is at 41 + 3n,
  // so entry 6 is at 41 + 18.
  EXPECT_EQ(png.substr(41 + 3, 3), std::string("\0\0\xAA", 3));
  EXPECT_EQ(png.substr(41 + 18, 3), std::string("\xAA\x55\0", 3));
  EXPECT_EQ(png.substr(41 + 45, 3), "\xFF\xFF\xFF");
  // Rows: filter 0, then two pixels a byte, high nibble first, the odd last pixel padded.
  EXPECT_EQ(InflatedImageData(png), std::string("\0\x12\x30\0\xF0\x90", 6));
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
}

TEST(HeadlessFrontendRun, GraphicsWaitWritesAPictureWithTheBackgroundColour) {
  test::Harness h("x");
  Platform& p = h.platform();
  ASSERT_EQ(p.graphics.Start(VideoAdapter::Vga), 0);
  p.graphics.SetBkColor(1);
  p.graphics.PutPixel(0, 0, 14);
  // Reading the key is what triggers the snapshot, so the drawing has to be done before it.
  p.keyboard.ReadByte();
  std::string header = h.ReadFile("screen.log");
  EXPECT_EQ(header, "=== wait 1 graphics 640x480 image=wait-0001.png ===\n");
  std::string png = h.ReadFile("wait-0001.png");
  ASSERT_GT(png.size(), 60u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8));  // 640 x 480
  EXPECT_EQ(png.substr(41, 6), std::string("\0\0\xAA\0\0\xAA", 6)) << "colour 0 shows the blue background";
  std::string raw = InflatedImageData(png);
  // A row is one filter byte plus 640 / 2 bytes of pixels, 321 in all.
  ASSERT_EQ(raw.size(), 480u * 321u);
  // Pixel 14 is the high nibble and its untouched neighbour 0 the low one, giving E0 after the
  // filter byte.
  EXPECT_EQ(raw.substr(0, 3), std::string("\0\xE0\0", 3));
}

}  // namespace
}  // namespace cv
