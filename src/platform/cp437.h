#pragma once
// Code page 437, the PC text screen's character set, to and from Unicode.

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

}  // namespace cv
