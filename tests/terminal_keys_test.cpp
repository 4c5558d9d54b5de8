// What the terminal sends for each key, decoded into the program's key bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"
#include "support/case_name.h"

namespace cv::terminal {
namespace {

using testfiles::PrintTo;

using Bytes = std::vector<uint8_t>;

// Feeds the whole input in one call to a fresh decoder, so no case can be affected by the one
// before it. It suits only input that ends on a key boundary: a lone ESC would still be held,
// which fails the check here although the keys are still returned.
Bytes Decode(const std::string& input) {
  KeyDecoder decoder;
  Bytes keys;
  decoder.Feed(input, keys);
  EXPECT_FALSE(decoder.Holding()) << "held back part of a complete input";
  return keys;
}

// `input` is a std::string because the Ctrl-@ case holds a NUL byte, which a C string would take
// as its end. `keys` lists plain bytes, with an extended key as two entries, 0 and its scan code.
struct KeyCase {
  const char* name;
  std::string input;
  Bytes keys;
};

class TerminalKeySequence : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeySequence, DecodesToKeyBytes) {
  EXPECT_EQ(Decode(GetParam().input), GetParam().keys) << GetParam().name;
}

// The number after the semicolon in a sequence is 1 plus the modifier bits: Shift 1, Alt 2, Ctrl
// 4. So ESC [1;5F is End with 5 = 1 + 4, Ctrl, and gives 0, 117, while 2 is Shift and leaves End
// at 0, 79. An empty key list means that the input is swallowed whole, leaving neither a key nor
// stray characters behind.
const KeyCase keyCases[] = {
    {"F1 SS3", "\x1bOP", {0, 59}},
    {"F2 SS3", "\x1bOQ", {0, 60}},
    {"F3 SS3", "\x1bOR", {0, 61}},
    {"F4 SS3", "\x1bOS", {0, 62}},
    {"F1 CSI", "\x1b[11~", {0, 59}},
    {"F2 CSI", "\x1b[12~", {0, 60}},
    {"F3 CSI", "\x1b[13~", {0, 61}},
    {"F4 CSI", "\x1b[14~", {0, 62}},
    {"F5", "\x1b[15~", {0, 63}},
    {"F6", "\x1b[17~", {0, 64}},
    {"F7", "\x1b[18~", {0, 65}},
    {"F8", "\x1b[19~", {0, 66}},
    {"F9", "\x1b[20~", {0, 67}},
    {"F10", "\x1b[21~", {0, 68}},
    {"F1 Linux console", "\x1b[[A", {0, 59}},
    {"F5 Linux console", "\x1b[[E", {0, 63}},
    {"Shift-F3 still F3", "\x1b[1;2R", {0, 61}},
    {"Up", "\x1b[A", {0, 72}},
    {"Down", "\x1b[B", {0, 80}},
    {"Right", "\x1b[C", {0, 77}},
    {"Left", "\x1b[D", {0, 75}},
    {"Up application mode", "\x1bOA", {0, 72}},
    {"Left application mode", "\x1bOD", {0, 75}},
    {"Home CSI H", "\x1b[H", {0, 71}},
    {"Home SS3 H", "\x1bOH", {0, 71}},
    {"Home VT", "\x1b[1~", {0, 71}},
    {"Home rxvt", "\x1b[7~", {0, 71}},
    {"End CSI F", "\x1b[F", {0, 79}},
    {"End SS3 F", "\x1bOF", {0, 79}},
    {"End VT", "\x1b[4~", {0, 79}},
    {"End rxvt", "\x1b[8~", {0, 79}},
    {"PgUp", "\x1b[5~", {0, 73}},
    {"PgDn", "\x1b[6~", {0, 81}},
    {"Ins", "\x1b[2~", {0, 82}},
    {"Del", "\x1b[3~", {0, 83}},
    {"Ctrl-End xterm", "\x1b[1;5F", {0, 117}},
    {"Ctrl-End VT", "\x1b[4;5~", {0, 117}},
    {"Ctrl-End rxvt with modifier", "\x1b[8;5~", {0, 117}},
    {"Ctrl-End rxvt", "\x1b[8^", {0, 117}},
    {"Shift-End is End", "\x1b[1;2F", {0, 79}},
    {"Ctrl-Home", "\x1b[1;5H", {0, 119}},
    {"Ctrl-Up stays Up", "\x1b[1;5A", {0, 72}},
    {"Alt-P", "\x1bp", {0, 25}},
    {"Alt-P capital", "\x1bP", {0, 25}},
    {"Alt-R", "\x1br", {0, 19}},
    {"Alt-R capital", "\x1bR", {0, 19}},
    {"Alt-P modifyOtherKeys", "\x1b[27;3;112~", {0, 25}},
    {"Alt-Shift-P modifyOtherKeys", "\x1b[27;4;80~", {0, 25}},
    {"Alt-R CSI u", "\x1b[114;3u", {0, 19}},
    {"Ctrl-Alt-R CSI u", "\x1b[114;7u", {0, 19}},
    {"Alt-BS CSI u", "\x1b[127;3u", {0, 14}},
    {"Alt-ENTER CSI u stays ENTER", "\x1b[13;3u", {13}},
    {"Ctrl-End SS3 with modifier", "\x1bO5F", {0, 117}},
    {"Shift-TAB", "\x1b[Z", {0, 15}},
    {"ENTER", "\r", {13}},
    {"Ctrl-ENTER as line feed", "\n", {10}},
    {"Ctrl-ENTER CSI u", "\x1b[13;5u", {10}},
    {"Ctrl-ENTER modifyOtherKeys", "\x1b[27;5;13~", {10}},
    {"ENTER CSI u", "\x1b[13u", {13}},
    {"BS as DEL byte", "\x7f", {8}},
    {"BS as Ctrl-H", "\x08", {8}},
    {"TAB", "\t", {9}},
    {"plain text", "a=;A", {'a', '=', ';', 'A'}},
    {"keys in a row", "ab\x1b[Ac\x1bOP\r", {'a', 'b', 0, 72, 'c', 0, 59, 13}},
    {"c cedilla", "\xC3\xA7", {0x87}},
    {"capital C cedilla", "\xC3\x87", {0x80}},
    {"e acute", "\xC3\xA9", {0x82}},
    {"a tilde types a", "\xC3\xA3x", {'a', 'x'}},
    {"superscript three types 3", "\xC2\xB3", {'3'}},
    {"euro sign types a question mark", "\xE2\x82\xAC", {'?'}},
    {"a tilde in a CSI u report", "\x1b[227u", {'a'}},
    {"stray continuation byte", "\xA7z", {'z'}},
    {"broken UTF-8", "\xC3z", {'z'}},
    {"Ctrl-@ as a whole extended key", std::string("\0", 1), {0, 3}},
    {"device attributes answer", "\x1b[?62;4;22c", {}},
    {"focus report", "\x1b[I", {}},
    {"unknown VT key", "\x1b[99~", {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, TerminalKeySequence, ::testing::ValuesIn(keyCases), testfiles::CaseName<KeyCase>);

// An ESC may be the key or the start of a sequence, so Feed holds it back and gives nothing.
// Expire is the caller's word that the wait is over; calling it directly keeps the test free of
// real time.
TEST(TerminalKeys, LoneEscapeWaitsThenCountsAsEscape) {
  KeyDecoder decoder;
  Bytes keys;
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Holding());
  decoder.Expire(keys);
  EXPECT_EQ(keys, (Bytes{27}));
  EXPECT_FALSE(decoder.Holding());
}

// With no Expire between the two reads, the held ESC joins the bytes that follow: F10 comes out as
// 0, 68 rather than as 27 and four characters.
TEST(TerminalKeys, EscapeFollowedByItsSequenceInTheNextReadIsOneKey) {
  KeyDecoder decoder;
  Bytes keys;
  decoder.Feed("\x1b", keys);
  decoder.Feed("[21~", keys);
  EXPECT_EQ(keys, (Bytes{0, 68}));
}

// Feed appends to `keys`, so the pieces of a split input must add up to the same list as the
// whole.
TEST(TerminalKeys, SequenceSplitAnywhereDecodesAsWhole) {
  const std::string input = "x\x1b[1;5F\x1bOQ\xC3\xA7\x1b[15~\x1bp\r";
  const Bytes whole{'x', 0, 117, 0, 60, 0x87, 0, 63, 0, 25, 13};
  // Checked first and fatally: without a correct whole there is nothing to compare the splits
  // with.
  ASSERT_EQ(Decode(input), whole);
  // The input is 20 bytes long, so the cuts run from 1 to 19. They fall inside every kind of
  // sequence in it: a cut at 2 leaves a bare ESC, one at 11 the first half of the two-byte
  // character.
  for (size_t cut = 1; cut < input.size(); ++cut) {
    KeyDecoder decoder;
    Bytes keys;
    decoder.Feed(input.substr(0, cut), keys);
    decoder.Feed(input.substr(cut), keys);
    EXPECT_EQ(keys, whole) << "cut at " << cut;
  }
  KeyDecoder decoder;
  Bytes keys;
  for (char c : input) decoder.Feed(std::string(1, c), keys);
  EXPECT_EQ(keys, whole) << "byte by byte";
}

// The second ESC settles the first, which comes out at once as 27. The second may itself start a
// sequence, so it is held until Expire.
TEST(TerminalKeys, TwoEscapesAreTwoEscapeKeys) {
  KeyDecoder decoder;
  Bytes keys;
  decoder.Feed("\x1b\x1b", keys);
  EXPECT_EQ(keys, (Bytes{27}));
  decoder.Expire(keys);
  EXPECT_EQ(keys, (Bytes{27, 27}));
}

TEST(TerminalKeys, EscapeThenAnotherKeyAtTheTimeout) {
  struct Case {
    std::string input;
    Bytes keys;
  } cases[] = {
      {"\x1b[", {27, '['}},  // ESC, then "[" typed: no sequence followed
      {"\x1bO", {0, 24}},    // Alt-O
      {"\x1b[1;5", {}},      // a sequence broken off is dropped
      {"\xC3", {}},          // half a UTF-8 character is dropped
  };
  // Each input must still be held after Feed, or Expire would have nothing to decide.
  for (const auto& c : cases) {
    KeyDecoder decoder;
    Bytes keys;
    decoder.Feed(c.input, keys);
    EXPECT_TRUE(decoder.Holding());
    decoder.Expire(keys);
    EXPECT_EQ(keys, c.keys);
    decoder.Feed("a", keys);
    // `keys` still contains what Expire gave, so the expected list is that plus the new key. An
    // "a" that went missing or joined the old bytes would show that Expire had left some state
    // behind.
    Bytes withNext = c.keys;
    withNext.push_back('a');
    EXPECT_EQ(keys, withNext) << "the next key is decoded on its own";
  }
}

// Neither byte can continue an escape sequence, so the ESC is given out without waiting for
// Expire; Decode also checks that nothing stays held.
TEST(TerminalKeys, EscapeBeforeAnUnrelatedByteIsTheEscapeKey) {
  EXPECT_EQ(Decode("\x1b\r"), (Bytes{27, 13}));
  EXPECT_EQ(Decode("\x1b;"), (Bytes{27, ';'}));
}

TEST(TerminalKeys, BrokenSequenceIsDroppedAndTheRestDecoded) {
  // A control byte cannot stand inside a sequence: what came so far is dropped.
  EXPECT_EQ(Decode("\x1b[1\rz"), (Bytes{13, 'z'}));
}

// The exact length limit is left open: digits and the "~" past it may come through as plain keys.
// What must not appear is an ESC, a "[" or an extended key, and the "q" after it must survive.
TEST(TerminalKeys, OverlongSequenceIsDropped) {
  std::string input = "\x1b[" + std::string(100, '1') + "~q";
  Bytes keys = Decode(input);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), 'q');
  for (uint8_t b : keys) EXPECT_TRUE(b == '1' || b == '~' || b == 'q') << int(b);
}

// The answer arrives in the middle of typing: it must give no key and leave its neighbours alone.
// The text is kept without the leading "?" and the final "c".
TEST(TerminalKeys, DeviceAttributesAreRecorded) {
  KeyDecoder decoder;
  Bytes keys;
  EXPECT_FALSE(decoder.deviceAttributesSeen());
  decoder.Feed("a\x1b[?62;4;22cb", keys);
  EXPECT_EQ(keys, (Bytes{'a', 'b'}));
  EXPECT_TRUE(decoder.deviceAttributesSeen());
  EXPECT_EQ(decoder.deviceAttributes(), "62;4;22");
}

TEST(TerminalKeys, ResetForgetsAHeldSequence) {
  KeyDecoder decoder;
  Bytes keys;
  decoder.Feed("\x1b[2", keys);
  decoder.Reset();
  EXPECT_FALSE(decoder.Holding());
  // Had the ESC [2 survived the reset, this byte would complete it as Ins, 0, 82.
  decoder.Feed("~", keys);
  EXPECT_EQ(keys, (Bytes{'~'}));
}

}  // namespace
}  // namespace cv::terminal
