// Extended key reports (xterm's CSI 27;m;c ~, the CSI c;m u of newer terminals) for every code
// point and modifier: each decodes to whole keys, so that the key typed after it is read as
// itself. A 0 byte starts an extended key; Ctrl-@ reported this way gave a 0 alone, and the
// next key was taken for its scan code (found by the key decoder's fuzz target).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"

namespace cv::terminal {
namespace {

// The keys of the bytes, each a plain byte or 0 and its scan code; false when a 0 ends them.
bool SplitKeys(const std::vector<uint8_t>& bytes, std::vector<std::vector<uint8_t>>& keys) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) {
      keys.push_back({bytes[i]});
      continue;
    }
    if (i + 1 == bytes.size()) return false;
    keys.push_back({0, bytes[i + 1]});
    ++i;
  }
  return true;
}

TEST(TerminalKeyReports, EveryReportIsWholeKeysAndTheNextKeyStaysItself) {
  for (int cp = 0; cp < 0x80; ++cp) {
    for (int modifier = 1; modifier <= 16; ++modifier) {
      const std::string m = std::to_string(modifier), c = std::to_string(cp);
      for (const std::string& report : {"\x1b[27;" + m + ";" + c + "~", "\x1b[" + c + ";" + m + "u"}) {
        KeyDecoder decoder;
        std::vector<uint8_t> bytes;
        decoder.Feed(report + "x", bytes);
        std::vector<std::vector<uint8_t>> keys;
        ASSERT_TRUE(SplitKeys(bytes, keys)) << report.substr(1);
        ASSERT_FALSE(keys.empty()) << report.substr(1);
        EXPECT_EQ(keys.back(), std::vector<uint8_t>{'x'}) << report.substr(1);
        EXPECT_LE(keys.size(), 2u) << report.substr(1);
      }
    }
  }
}

TEST(TerminalKeyReports, CtrlAtIsTheExtendedKeyAsTheNulByteIs) {
  const std::vector<uint8_t> ctrlAt{0, 3};
  for (const char* report : {"\x1b[64;5u", "\x1b[27;5;64~", "\x1b[64;6u"}) {
    KeyDecoder decoder;
    std::vector<uint8_t> keys;
    decoder.Feed(report, keys);
    EXPECT_EQ(keys, ctrlAt) << report + 1;
  }
  // The fuzz target's input: W, Ctrl-Shift-@ reported, then VT.
  KeyDecoder decoder;
  std::vector<uint8_t> keys;
  decoder.Feed("W\x1b[64;6u\x0b", keys);
  EXPECT_EQ(keys, (std::vector<uint8_t>{'W', 0, 3, 0x0b}));
}

}  // namespace
}  // namespace cv::terminal
