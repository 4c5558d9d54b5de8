// Key scripts: bytes, UTF-8, line breaks, key names and their codes.
#include <gtest/gtest.h>

#include "frontends/headless/headless_frontend.h"

namespace cv {
namespace {

ScriptKey P(uint8_t c) { return ScriptKey{c, false}; }
// An extended key is one script entry but two reads: the program gets 0 first and then this code,
// as 0 and 59 for <F1>.
ScriptKey X(uint8_t scan) { return ScriptKey{scan, true}; }

TEST(HeadlessKeyScript, ParsesBytesNamesAndUtf8) {
  struct Case {
    std::string script;
    std::vector<ScriptKey> keys;
  };
  // Names match in any letter case, and line breaks between keys vanish, so <ENTER> is needed to
  // press that key. <LT> gives a plain '<', after which "ESC>" is four ordinary characters and not
  // a name.
  const Case cases[] = {
      {"AB 1", {P('A'), P('B'), P(' '), P('1')}},
      {"<ESC><ENTER><LF><TAB><BS>", {P(27), P(13), P(10), P(9), P(8)}},
      {"<F1><F2><F3><F5><F7><F9><F10>", {X(59), X(60), X(61), X(63), X(65), X(67), X(68)}},
      {"<HOME><UP><PGUP><LEFT><RIGHT><END><DOWN><PGDN><INS><DEL>",
       {X(71), X(72), X(73), X(75), X(77), X(79), X(80), X(81), X(82), X(83)}},
      {"<CTRL-END><ALT-P><ALT-R>", {X(117), X(25), X(19)}},
      {"<LT>ESC>", {P('<'), P('E'), P('S'), P('C'), P('>')}},
      {"<esc><Enter>", {P(27), P(13)}},
      {"a\r\nb\nc\r", {P('a'), P('b'), P('c')}},
      {"Pe\xC3\xA7\xC3\xA1", {P('P'), P('e'), P(0x87), P(0xA0)}},  // "ç" and "á"
      {"\xFF\x80", {P(0xFF), P(0x80)}},                            // not UTF-8: the bytes as they stand
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto keys = ParseKeyScript(c.script, error);
    // This must stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(keys) << c.script << ": " << error;
    EXPECT_EQ(*keys, c.keys) << c.script;
  }
}

TEST(HeadlessKeyScript, UnknownNamesAndUnclosedBracketsAreErrors) {
  struct Case {
    std::string script;
    std::string mentions;
  };
  // A line break inside a name leaves the bracket unclosed, so "<ESC\n>" gets the same hint to
  // write <LT> as "a<b".
  const Case cases[] = {
      {"AB<NOPE>", "<NOPE>"},
      {"<F11>", "<F11>"},
      {"a<b", "<LT>"},
      {"<ESC\n>", "<LT>"},
      {"\xE2\x82\xAC", "code page 437"},  // the euro sign has no byte
      {"S\xC3\xA3o", "code page 437"},    // nor has "ã"
  };
  for (const Case& c : cases) {
    std::string error;
    // One bad part refuses the whole script: "AB<NOPE>" gives no keys, not even A and B.
    EXPECT_FALSE(ParseKeyScript(c.script, error)) << c.script;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.script << ": " << error;
  }
}

}  // namespace
}  // namespace cv
