#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace cv {
namespace {

TEST(Cp437, MapsTheProgramsCharactersBothWays) {
  // ç, the selected and invalid marks, box drawing and the Alt-R character.
  EXPECT_EQ(Cp437ToUtf8("\x87"), "ç");
  EXPECT_EQ(Cp437ToUtf8("\x10\x11"), "►◄");
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF\xB3\xC0\xD9"), "┌─┐│└┘");
  EXPECT_EQ(Cp437ToUtf8("\xFB"), "√");
  EXPECT_EQ(Utf8ToCp437("Opçao ╔═╗"), std::string("Op\x87" "ao \xC9\xCD\xBB"));
  EXPECT_FALSE(Utf8ToCp437("€"));
  EXPECT_FALSE(Utf8ToCp437("\xC3"));
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << b;
  }
}

}  // namespace
}  // namespace cv
