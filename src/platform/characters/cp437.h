#pragma once
// Code page 437, the PC text screen's character set, to and from Unicode, and the text that
// comes in (text files, tables, typed keys) in UTF-8, Windows-1252 or code page 850 stored in it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The Unicode code point shown for a CP437 byte (0x00 shows as a blank, 0x01..0x1F as the PC's
// pictures: smileys, arrows, the triangles 0x10 and 0x11 ...).
char32_t Cp437ToUnicode(uint8_t ch);
// The CP437 byte for a code point, if the code page has it.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// A CP437 text as UTF-8, and back. FromUtf8 returns nothing for invalid UTF-8 or a character
// the code page lacks; plain ASCII maps to itself.
std::string Cp437ToUtf8(std::string_view text);
std::optional<std::string> Utf8ToCp437(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);

// The encoding a text is read in. Automatic: UTF-8 when the text is valid UTF-8 and holds a
// character above 127, code page 437 (the files the program makes) otherwise.
enum class TextEncoding { Automatic, Utf8, Cp437, Cp1252, Cp850 };
// "auto", "utf8", "cp437", "cp1252", "cp850" (TextEncodingNames); nothing for another name.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);
inline constexpr std::string_view TextEncodingNames = "auto|utf8|cp437|cp1252|cp850";

// The code page 437 byte a character is stored as: the character itself when the code page has
// it (ç, é, ü, ², and the control characters 0..31 and 127 as their own codes), the same letter
// without its accent when it lacks it (ã a, Õ O, ³ 3, ł l), "?" for anything else.
uint8_t FoldToCp437(char32_t cp);

bool IsUtf8(std::string_view text);
// The encoding `text` is read in when `chosen` is Automatic (UTF-8 or code page 437), else
// `chosen`.
TextEncoding EncodingOfText(std::string_view text, TextEncoding chosen);
// The characters of `text` in `encoding` (not Automatic); what is not UTF-8 in a UTF-8 text is
// U+FFFD. Bytes below 128 of the code pages are ASCII, their control characters included.
std::u32string DecodeText(std::string_view text, TextEncoding encoding);

// A text read in `encoding` and stored in code page 437, a character for a character;
// `changed` when any of them did not stay itself.
struct Cp437Text {
  std::string bytes;
  bool changed = false;
};
Cp437Text TextToCp437(std::string_view text, TextEncoding encoding);
// The UTF-8 lead of a UTF-8 byte order mark.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace cv
