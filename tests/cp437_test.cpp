/*
 * Checks the conversions between code page 437 bytes and UTF-8 or Unicode text, and the fold that
 * finds a substitute for a character the code page lacks. Utf8ToCp437 gives no result for such a
 * character, while TextToCp437 stores a replacement and reports the change. The decoding tables
 * and the base letters are compared with glibc's iconv, called through Iconv, with Utf32 and
 * FromUtf32 packing and unpacking one character for it. The base letter test changes the locale of
 * the whole process and restores it before it ends.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>
#include <optional>
#include <string>

#include "platform/characters/cp437.h"

namespace cv {
namespace {

TEST(Cp437, MapsTheProgramsCharactersBothWays) {
  // ç, the selected and invalid marks, box drawing and the Alt-R character.
  EXPECT_EQ(Cp437ToUtf8("\x87"), "ç");
  EXPECT_EQ(Cp437ToUtf8("\x10\x11"), "►◄");
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF\xB3\xC0\xD9"), "┌─┐│└┘");
  EXPECT_EQ(Cp437ToUtf8("\xFB"), "√");
  // The literal is split after \x87 because a hex escape takes every hex digit that follows, and
  // the "a" of "ao" is one.
  EXPECT_EQ(Utf8ToCp437("Opçao ╔═╗"), std::string("Op\x87"
                                                  "ao \xC9\xCD\xBB"));
  // The euro sign is valid UTF-8 without a code page 437 byte; the lone \xC3 is a lead byte whose
  // continuation is missing. Both give no result.
  EXPECT_FALSE(Utf8ToCp437("€"));
  EXPECT_FALSE(Utf8ToCp437("\xC3"));
  // The round trip also proves that no two bytes share a character.
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << b;
  }
}

// The text glibc's iconv makes of one character (given as UTF-32), nothing when it cannot.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  // iconv_open takes the target encoding first, then the source.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(in), out(64, '\0');
  char* ip = input.data();
  char* op = out.data();
  size_t il = input.size(), ol = out.size();
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return std::nullopt;
  // iconv counts ol down as it writes: 4 bytes written leave ol at 60, and 64 - 60 gives a length
  // of 4.
  out.resize(out.size() - ol);
  return out;
}

// Lowest byte first, as UTF-32LE wants it: U+00E7 becomes E7 00 00 00.
std::string Utf32(char32_t cp) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<size_t>(k)] = static_cast<char>((cp >> (8 * k)) & 0xFF);
  return s;
}

// The reverse of Utf32; s must hold at least four bytes. The cast to uint8_t keeps a byte from
// 0x80 up from being sign-extended over the higher bits.
char32_t FromUtf32(const std::string& s) {
  char32_t cp = 0;
  for (int k = 3; k >= 0; --k) cp = (cp << 8) | static_cast<uint8_t>(s[static_cast<size_t>(k)]);
  return cp;
}

TEST(Cp437Fold, EveryByteOfTheCodePageIsItsOwnCharacter) {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(FoldToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
    all += static_cast<char>(b);
  }
  // As a UTF-8 text (the pictures of 1..31 and 127 included) and as a code page 437 text.
  for (auto [text, encoding] : {std::pair{Cp437ToUtf8(all), TextEncoding::Utf8}, std::pair{all, TextEncoding::Cp437}}) {
    const Cp437Text stored = TextToCp437(text, encoding);
    EXPECT_EQ(stored.bytes, all);
    EXPECT_FALSE(stored.changed);
  }
  // The control characters stand for themselves.
  for (char32_t c : {U'\t', U'\n', U'\r', U'\x1B', U'\x7F'}) EXPECT_EQ(FoldToCp437(c), c);
}

// Only the upper halves are compared, since bytes below 0x80 are ASCII in all three code pages.
TEST(Cp437Fold, TheCodePagesAreThoseOfTheCLibrary) {
  struct CodePage {
    TextEncoding encoding;
    const char* name;
  };
  for (const CodePage page : {CodePage{TextEncoding::Cp437, "IBM437"}, CodePage{TextEncoding::Cp850, "IBM850"},
                              CodePage{TextEncoding::Cp1252, "CP1252"}}) {
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::optional<std::string> reference = Iconv("UTF-32LE", page.name, byte);
      const std::u32string decoded = DecodeText(byte, page.encoding);
      ASSERT_EQ(decoded.size(), 1u);
      if (reference) {
        EXPECT_EQ(decoded[0], FromUtf32(*reference)) << page.name << " " << b;
      } else {
        // The five bytes Windows-1252 leaves free.
        EXPECT_EQ(page.encoding, TextEncoding::Cp1252) << b;
        // A byte without a character decodes to the code point of the same number.
        EXPECT_EQ(decoded[0], static_cast<char32_t>(b)) << b;
      }
    }
  }
}

TEST(Cp437Fold, ALetterTheCodePageLacksIsItsBaseLetter) {
  // glibc's transliteration of the C.UTF-8 locale names the base letters.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  int folded = 0;
  // Latin-1 Supplement from U+00A0 and Latin Extended-A; signs that are neither letter nor digit
  // are skipped.
  for (char32_t c = 0xA0; c < 0x180; ++c) {
    if (!std::iswalnum(static_cast<wint_t>(c))) continue;
    const std::optional<uint8_t> own = UnicodeToCp437(c);
    const std::optional<std::string> ascii = Iconv("ASCII//TRANSLIT", "UTF-32LE", Utf32(c));
    // A transliteration to two letters, such as OE for Œ, is not single, so '?' is expected unless
    // the code page has the character itself.
    const bool single = ascii && ascii->size() == 1 && std::isalnum(static_cast<unsigned char>((*ascii)[0]));
    const uint8_t expected = own ? *own : single ? static_cast<uint8_t>((*ascii)[0]) : '?';
    EXPECT_EQ(FoldToCp437(c), expected) << std::hex << static_cast<uint32_t>(c);
    folded += !own && single;
  }
  std::setlocale(LC_ALL, previous.c_str());
  // Keeps the test from passing on an iconv that transliterates next to nothing.
  EXPECT_GT(folded, 100);
}

TEST(Cp437Fold, ATextIsStoredACharacterForACharacter) {
  struct Case {
    const char* text;
    TextEncoding encoding;
    std::string stored;
    bool changed;
  } cases[] = {
      {"VAZÃO (m³/h)", TextEncoding::Utf8, "VAZAO (m3/h)", true},
      {"Pressão ²", TextEncoding::Utf8, "Pressao \xFD", true},
      {"Medição", TextEncoding::Utf8,
       "Medi\x87"
       "ao",
       true},
      {"Vazão – 1 €", TextEncoding::Utf8, "Vazao ? 1 ?", true},
      {"Eficiência ü", TextEncoding::Utf8, "Efici\x88ncia \x81", false},
      {"VAZ\xC3O (m\xB3/h)", TextEncoding::Cp1252, "VAZAO (m3/h)", true},
      {"\x80 \x96 \xE7\xE9", TextEncoding::Cp1252, "? ? \x87\x82", true},
      {"\x80\x87 \x82\x90", TextEncoding::Cp850, "\x80\x87 \x82\x90", false},
      {"VAZ\xC7O \xC6", TextEncoding::Cp850, "VAZAO a", true},
      // What is not UTF-8 in a text read as UTF-8.
      {"A\xC3", TextEncoding::Utf8, "A?", true},
      {"\xED\xA0\x80", TextEncoding::Utf8, "???", true},
  };
  for (const Case& c : cases) {
    const Cp437Text stored = TextToCp437(c.text, c.encoding);
    EXPECT_EQ(stored.bytes, c.stored) << c.text;
    EXPECT_EQ(stored.changed, c.changed) << c.text;
  }
}

// Automatic takes a text as UTF-8 only when it has valid multibyte characters; plain ASCII counts
// as code page 437. An encoding named by the caller is kept whatever the bytes are.
TEST(Cp437Fold, TheEncodingOfAText) {
  EXPECT_EQ(EncodingOfText("PRESSURE 1", TextEncoding::Automatic), TextEncoding::Cp437);
  EXPECT_EQ(EncodingOfText("VAZÃO", TextEncoding::Automatic), TextEncoding::Utf8);
  // Windows-1252 and code page 437 texts are not UTF-8.
  EXPECT_EQ(EncodingOfText("VAZ\xC3O", TextEncoding::Automatic), TextEncoding::Cp437);
  EXPECT_EQ(EncodingOfText("MEDI\x87OES", TextEncoding::Automatic), TextEncoding::Cp437);
  EXPECT_EQ(EncodingOfText("VAZÃO", TextEncoding::Cp1252), TextEncoding::Cp1252);
  for (auto name : {"auto", "utf8", "cp437", "cp1252", "cp850"}) EXPECT_TRUE(TextEncodingNamed(name)) << name;
  EXPECT_FALSE(TextEncodingNamed("latin1"));
}

}  // namespace
}  // namespace cv
