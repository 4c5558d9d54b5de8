#pragma once
// Texts the commands print: values that read back as the same singles, the code page 437 text
// fields of the records as UTF-8, JSON and CSV fields.

#include <string>
#include <string_view>
#include <vector>

namespace cv::datatool {

// The shortest decimal text that reads back as the same single ("0.1", "1e+20", "-0");
// "nan", "inf" and "-inf" for values that are not finite.
std::string ValueText(float v);

// A text field of a record (code page 437, blank-padded) without its trailing blanks, as UTF-8.
std::string FieldText(std::string_view cp437);

// A JSON string literal of UTF-8 text, with quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view utf8);
// A JSON number for a single, null for one that is not finite.
std::string JsonValue(float v);
// "[a,b,...]" of already formatted JSON values.
std::string JsonArray(const std::vector<std::string>& items);

// One field of a CSV (separator ',') or TSV (separator '\t') row: quoted when it holds the
// separator, a quote, a line end, or blanks at either end.
std::string DelimitedField(std::string_view utf8, char separator);

}  // namespace cv::datatool
