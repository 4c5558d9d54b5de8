/*
 * Turns values and record fields into the text the commands print. The JSON and delimited
 * functions expect UTF-8, so a field of a record goes through FieldText first. JsonArray joins its
 * items as they are, so each must already be valid JSON.
 */
#include "datatool/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/characters/cp437.h"

namespace cv::datatool {

std::string ValueText(float v) {
  // Handled first so that a nan prints without a sign.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;  // 32 characters hold every single
  return std::string(buffer, end);
}

std::string FieldText(std::string_view cp437) {
  size_t end = cp437.find_last_not_of(' ');
  return Cp437ToUtf8(end == std::string_view::npos ? std::string_view() : cp437.substr(0, end + 1));
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Unsigned, because bytes of 0x80 and up in UTF-8 would be negative in a signed char and pass
    // for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonValue(float v) { return std::isfinite(v) ? ValueText(v) : "null"; }

std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

std::string DelimitedField(std::string_view utf8, char separator) {
  // The test for empty text must come first, as front() and back() need a character.
  bool quote = !utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ');
  for (char c : utf8) quote = quote || c == separator || c == '"' || c == '\n' || c == '\r';
  if (!quote) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace cv::datatool
