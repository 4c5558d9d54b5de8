// The window's key events to the program's key bytes, and their agreement with the terminal.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/window_events.h"
#include "frontends/window/window_keys.h"
#ifdef CURVADOR_HAVE_TERMINAL
#include "frontends/terminal/key_decoder.h"
#endif

namespace cv::window {
namespace {

using testfiles::PrintTo;

using Bytes = std::vector<uint8_t>;

// Checks how SDL key and text events become the program's key bytes: a single byte, or 0 followed
// by a second byte. KeyCases tries KeyDownBytes on one key event at a time, with no memory of
// earlier ones. TranslateAll instead runs a list of events through one KeyTranslator, because
// dropping the text that echoes a key depends on the event before it. In builds with the terminal,
// SameKeys sends a key through both KeyDownBytes and the terminal's KeyDecoder and compares the
// results.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  Bytes bytes;    // what the key event gives
  bool takesKey;  // true: the key event gave the key, its text is no key
};

// Besides plain keys, the rows fix which modifier wins. Alt beats Ctrl: CtrlAltR gives 0 19, just
// as AltR does. Ctrl changes End from 79 to 117 but leaves Up at 72. Ctrl with a letter gives its
// place in the alphabet, from 1 for A to 26 for Z. KMOD_NUM decides the keypad: SDLK_KP_8 gives 0
// 72 without it, and no bytes with it.
const KeyCase KeyCases[] = {
    {"F1", SDLK_F1, KMOD_NONE, {0, 59}, true},
    {"F2", SDLK_F2, KMOD_NONE, {0, 60}, true},
    {"F3", SDLK_F3, KMOD_NONE, {0, 61}, true},
    {"F4", SDLK_F4, KMOD_NONE, {0, 62}, true},
    {"F5", SDLK_F5, KMOD_NONE, {0, 63}, true},
    {"F6", SDLK_F6, KMOD_NONE, {0, 64}, true},
    {"F7", SDLK_F7, KMOD_NONE, {0, 65}, true},
    {"F8", SDLK_F8, KMOD_NONE, {0, 66}, true},
    {"F9", SDLK_F9, KMOD_NONE, {0, 67}, true},
    {"F10", SDLK_F10, KMOD_NONE, {0, 68}, true},
    {"ShiftF3IsF3", SDLK_F3, KMOD_LSHIFT, {0, 61}, true},
    {"Home", SDLK_HOME, KMOD_NONE, {0, 71}, true},
    {"Up", SDLK_UP, KMOD_NONE, {0, 72}, true},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}, true},
    {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}, true},
    {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}, true},
    {"End", SDLK_END, KMOD_NONE, {0, 79}, true},
    {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}, true},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}, true},
    {"Ins", SDLK_INSERT, KMOD_NONE, {0, 82}, true},
    {"Del", SDLK_DELETE, KMOD_NONE, {0, 83}, true},
    {"CtrlEnd", SDLK_END, KMOD_LCTRL, {0, 117}, true},
    {"RightCtrlEnd", SDLK_END, KMOD_RCTRL, {0, 117}, true},
    {"CtrlHome", SDLK_HOME, KMOD_LCTRL, {0, 119}, true},
    {"CtrlUpStaysUp", SDLK_UP, KMOD_LCTRL, {0, 72}, true},
    {"AltP", SDLK_p, KMOD_LALT, {0, 25}, true},
    {"AltShiftP", SDLK_p, KMOD_LALT | KMOD_LSHIFT, {0, 25}, true},
    {"AltR", SDLK_r, KMOD_RALT, {0, 19}, true},
    {"CtrlAltR", SDLK_r, KMOD_LCTRL | KMOD_LALT, {0, 19}, true},
    {"AltBackspace", SDLK_BACKSPACE, KMOD_LALT, {0, 14}, true},
    {"Alt1", SDLK_1, KMOD_LALT, {0, 120}, true},
    {"Enter", SDLK_RETURN, KMOD_NONE, {13}, true},
    {"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, {13}, true},
    {"CtrlEnterIsLf", SDLK_RETURN, KMOD_LCTRL, {10}, true},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}, true},
    {"Tab", SDLK_TAB, KMOD_NONE, {9}, true},
    {"ShiftTab", SDLK_TAB, KMOD_LSHIFT, {0, 15}, true},
    {"Escape", SDLK_ESCAPE, KMOD_NONE, {27}, true},
    {"CtrlA", SDLK_a, KMOD_LCTRL, {1}, true},
    {"CtrlZ", SDLK_z, KMOD_LCTRL, {26}, true},
    {"CtrlSpaceIsCtrlAt", SDLK_SPACE, KMOD_LCTRL, {0, 3}, true},
    {"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, {0, 72}, true},
    {"KeypadDelWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}, true},
    // Keys that type text leave it to the text event.
    {"LetterIsText", SDLK_a, KMOD_NONE, {}, false},
    {"ShiftLetterIsText", SDLK_a, KMOD_LSHIFT, {}, false},
    {"SpaceIsText", SDLK_SPACE, KMOD_NONE, {}, false},
    {"KeypadDigitWithNumLockIsText", SDLK_KP_8, KMOD_NUM, {}, false},
    {"AltGrLetterIsText", SDLK_q, KMOD_MODE, {}, false},
    {"ShiftAloneIsNoKey", SDLK_LSHIFT, KMOD_LSHIFT, {}, false},
};

class WindowKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyTable, KeyEventGivesTheTableBytes) {
  const KeyCase& c = GetParam();
  // Starts empty, so for a row with takesKey false the comparison below also proves that nothing
  // was appended.
  Bytes keys;
  EXPECT_EQ(KeyDownBytes(c.sym, c.mod, keys), c.takesKey);
  EXPECT_EQ(keys, c.bytes);
}

// GoogleTest needs the generated names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTable, ::testing::ValuesIn(KeyCases), testfiles::CaseName<KeyCase>);

using testing::KeyDown;
using testing::Text;

// Bytes from all the events collect in order in one vector, so a test sees exactly what the
// program would read. Pass `screenshots` to count the screenshot requests, which show up in the
// return value of Translate.
Bytes TranslateAll(const std::vector<SDL_Event>& events, int* screenshots = nullptr) {
  KeyTranslator t;
  Bytes keys;
  // Translate stands first in the condition, so an event is translated even when no counter was
  // given. With the two tests swapped, a null `screenshots` would skip the translation.
  for (const SDL_Event& e : events)
    if (t.Translate(e, keys) == WindowKey::Screenshot && screenshots) ++*screenshots;
  return keys;
}

// One text event can carry several characters: "Z=?" gives three keys, and the four UTF-8 bytes of
// the last event give two.
TEST(WindowKeyEvents, TextIsMappedToCodePage437) {
  // "ç" is 0x87, "É" 0x90, "ñ" 0xA4; ASCII stands as it is.
  EXPECT_EQ(TranslateAll({Text("a"), Text("\xC3\xA7"), Text("Z=?"), Text("\xC3\x89\xC3\xB1")}),
            (Bytes{'a', 0x87, 'Z', '=', '?', 0x90, 0xA4}));
}

// The replacement is per character, not per byte: the three bytes of the CJK character give one
// "?", and the "y" after it is still read.
TEST(WindowKeyEvents, ALetterTheCodePageLacksTypesItsBaseLetter) {
  // ã, Õ and ł type a, O and l; the euro sign and a CJK character type "?"; broken UTF-8 ends
  // the text.
  EXPECT_EQ(TranslateAll({Text("\xC3\xA3\xC3\x95\xC5\x82"), Text("\xE2\x82\xAC"), Text("x\xE4\xB8\x80y"),
                          Text("q\xC3")}),
            (Bytes{'a', 'O', 'l', '?', 'x', '?', 'y', 'q'}));
}

TEST(WindowKeyEvents, TextAfterAKeyTheKeyEventGaveIsNoSecondKey) {
  // Alt-P is followed by the text "p" on X11: one key, 0 25.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_p, KMOD_LALT), Text("p")}), (Bytes{0, 25}));
  // Ctrl-ENTER is LF alone.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_RETURN, KMOD_LCTRL), Text("\n")}), (Bytes{10}));
}

// An echo is dropped only if it is the taken key's own character and arrives as the very next
// event.
TEST(WindowKeyEvents, OnlyTheEchoOfTheTakenKeyIsKeptOut) {
  // Alt-Shift-P echoes "P"; Ctrl-ENTER echoes nothing, so the text after it is pasted text.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_p, KMOD_LALT | KMOD_LSHIFT), Text("P")}), (Bytes{0, 25}));
  // ENTER is taken as 13, yet the nine characters after it must all arrive.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_RETURN), Text("DADOS.CVD")}),
            (Bytes{13, 'D', 'A', 'D', 'O', 'S', '.', 'C', 'V', 'D'}));
  // F1 has no character of its own, so no text can be its echo.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_F1), Text("a")}), (Bytes{0, 59, 'a'}));
  // Text that is not the key's character, or comes after another key event, is typed.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_r, KMOD_LALT), Text("pr")}), (Bytes{0, 19, 'p', 'r'}));
  // The first "r" uses up the expected echo; the second is typed.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_r, KMOD_LALT), Text("r"), Text("r")}), (Bytes{0, 19, 'r'}));
  // Shift alone gives no bytes, but as a key event it still ends the wait for the echo, so "R" is
  // typed.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_r, KMOD_LALT), KeyDown(SDLK_LSHIFT, KMOD_LSHIFT), Text("R")}),
            (Bytes{0, 19, 'R'}));
}

TEST(WindowKeyEvents, TextOfAPlainKeyIsTypedAfterAFunctionKey) {
  // Both letters come from SDLK_a; the text event alone decides between "a" and "A".
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_F1), KeyDown(SDLK_a), Text("a"), KeyDown(SDLK_a, KMOD_LSHIFT), Text("A")}),
            (Bytes{0, 59, 'a', 'A'}));
}

TEST(WindowKeyEvents, ScreenshotKeysAreTheWindowsOwn) {
  int shots = 0;
  Bytes keys = TranslateAll({KeyDown(SDLK_F12), KeyDown(SDLK_PRINTSCREEN), KeyDown(SDLK_F11), KeyDown(SDLK_b),
                             Text("b")},
                            &shots);
  // F12 and PrintScreen are the two; F11 between them goes to the program as 0 133.
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(keys, (Bytes{0, 133, 'b'}));
}

TEST(WindowKeyEvents, KeyUpAndOtherEventsGiveNothing) {
  SDL_Event up = KeyDown(SDLK_a);
  up.type = SDL_KEYUP;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_EQ(TranslateAll({up, motion}), Bytes{});
}

#ifdef CURVADOR_HAVE_TERMINAL
// The same key on a terminal (the sequence an xterm sends) and in the window gives the same
// bytes.
struct SameKey {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  const char* terminalBytes;
};

// Some keys have two spellings. Alt-P is ESC p or a report with 112, the code of "p". The modifier
// number is 1 plus 2 for Alt plus 4 for Ctrl, so 5 is Ctrl and 7 is Ctrl-Alt. When adding rows,
// note that a hex escape swallows any hex digits after it: "\x1bp" works because p is not one, but
// a letter a to f there needs a split literal.
const SameKey SameKeys[] = {
    {"F1", SDLK_F1, KMOD_NONE, "\x1bOP"},
    {"F3", SDLK_F3, KMOD_NONE, "\x1bOR"},
    {"F5", SDLK_F5, KMOD_NONE, "\x1b[15~"},
    {"F7", SDLK_F7, KMOD_NONE, "\x1b[18~"},
    {"F9", SDLK_F9, KMOD_NONE, "\x1b[20~"},
    {"F10", SDLK_F10, KMOD_NONE, "\x1b[21~"},
    {"Home", SDLK_HOME, KMOD_NONE, "\x1b[H"},
    {"End", SDLK_END, KMOD_NONE, "\x1b[F"},
    {"Up", SDLK_UP, KMOD_NONE, "\x1b[A"},
    {"Down", SDLK_DOWN, KMOD_NONE, "\x1b[B"},
    {"Left", SDLK_LEFT, KMOD_NONE, "\x1b[D"},
    {"Right", SDLK_RIGHT, KMOD_NONE, "\x1b[C"},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, "\x1b[5~"},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, "\x1b[6~"},
    {"Ins", SDLK_INSERT, KMOD_NONE, "\x1b[2~"},
    {"Del", SDLK_DELETE, KMOD_NONE, "\x1b[3~"},
    {"CtrlEnd", SDLK_END, KMOD_LCTRL, "\x1b[1;5F"},
    {"CtrlPgDn", SDLK_PAGEDOWN, KMOD_LCTRL, "\x1b[6;5~"},
    {"AltP", SDLK_p, KMOD_LALT, "\x1bp"},
    {"AltR", SDLK_r, KMOD_LALT, "\x1br"},
    {"AltPReported", SDLK_p, KMOD_LALT, "\x1b[27;3;112~"},
    {"CtrlAltRReported", SDLK_r, KMOD_LCTRL | KMOD_LALT, "\x1b[114;7u"},
    {"F4", SDLK_F4, KMOD_NONE, "\x1bOS"},
    {"F6", SDLK_F6, KMOD_NONE, "\x1b[17~"},
    {"F8", SDLK_F8, KMOD_NONE, "\x1b[19~"},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, "\x1b"},
    {"CtrlEnter", SDLK_RETURN, KMOD_LCTRL, "\x1b[13;5u"},
    {"Enter", SDLK_RETURN, KMOD_NONE, "\r"},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\x7f"},
    {"Tab", SDLK_TAB, KMOD_NONE, "\t"},
    {"ShiftTab", SDLK_TAB, KMOD_LSHIFT, "\x1b[Z"},
    {"CtrlA", SDLK_a, KMOD_LCTRL, "\x01"},
};

class WindowAndTerminal : public ::testing::TestWithParam<SameKey> {};

TEST_P(WindowAndTerminal, GiveTheSameBytes) {
  const SameKey& c = GetParam();
  Bytes window;
  KeyDownBytes(c.sym, c.mod, window);
  terminal::KeyDecoder decoder;
  Bytes term;
  decoder.Feed(c.terminalBytes, term);
  // A lone ESC could be the start of a longer sequence, as other rows show, so the Esc row needs
  // the wait ended before its byte can be compared.
  decoder.Expire(term);
  EXPECT_EQ(window, term);
  // Without this, a key that neither side knows would pass as two equal empty results.
  EXPECT_FALSE(window.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowAndTerminal, ::testing::ValuesIn(SameKeys), testfiles::CaseName<SameKey>);
#endif

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
