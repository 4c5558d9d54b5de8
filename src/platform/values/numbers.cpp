#include "platform/values/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/system/run_error.h"
#include "platform/values/types.h"

namespace cv {

namespace {

long ToLong(long double v, const char* what) {
  if (!std::isfinite(v) || v > 2147483647.0L || v < -2147483648.0L)
    RunError(RangeCheckError, std::string(what) + " of a value outside the 32-bit range");
  return static_cast<long>(v);
}

bool IsBlank(char c) { return c == ' '; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a real without its leading blanks when the whole text is one: optional sign,
// digits, optional "." with or without digits after it, optional exponent. A point alone is no
// number.
std::optional<std::string_view> RealText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t start = i;
  auto skipDigits = [&] {
    size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissaDigits = skipDigits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissaDigits += skipDigits();
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (skipDigits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return text.substr(start);
}

// The exact decimal digits of a magnitude above 0 from its first non-zero digit, and the power
// of ten of that digit.
std::pair<std::string, int> ExactDigits(long double magnitude) {
  // 100 decimals hold every single and every long double of the sizes that need an exponent.
  std::string exact = FormatFixed(magnitude, 0, 100);
  size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1);
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 0};
  return {digits.substr(first), static_cast<int>(point) - 1 - static_cast<int>(first)};
}

// "d.dddEn" with as many digits as fit `width`, right-aligned, the last digit rounded half away
// from zero or (with `cut`) cut; stars when not even "dEn" fits.
std::string ExponentText(long double v, int width, bool cut) {
  const auto [exact, exactExponent] = ExactDigits(std::fabs(v));
  for (int count = width; count >= 1; --count) {
    std::string digits = exact.substr(0, static_cast<size_t>(count));
    digits.resize(static_cast<size_t>(count), '0');
    int exponent = exactExponent;
    if (!cut && static_cast<size_t>(count) < exact.size() && exact[static_cast<size_t>(count)] >= '5') {
      int i = count - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      }
    }
    std::string text = std::signbit(v) ? "-" : "";
    text += digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
    if (static_cast<int>(text.size()) <= width)
      return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
  }
  return std::string(static_cast<size_t>(std::max(width, 0)), '*');
}

}  // namespace

long Trunc(long double v) {
  if (!(v > -2147483649.0L && v < 2147483648.0L))
    RunError(RangeCheckError, "Trunc of a value outside the 32-bit range");
  // Through double, which needs no change of the x87 rounding mode: the nearest double lies
  // within 2^-22 of v, so its truncation is v's or one step further from zero, when it rounded
  // onto the next integer; one comparison in extended precision takes that step back.
  auto whole = static_cast<long long>(static_cast<double>(v));
  if (v >= 0 ? whole > v : whole < v) whole += v >= 0 ? -1 : 1;
  return static_cast<long>(whole);
}

long Round(long double v) { return ToLong(std::round(v), "Round"); }

namespace {

// The magnitude's whole digits and `decimals` more, rounded half away from zero on the first
// dropped digit, worked out exactly in integers when the magnitude is below 2^63 and there are
// at most 18 decimals: the magnitude is a 64-bit mantissa times a power of two, and
// 10^(decimals + 1) times it truncated is the kept digits and the first dropped one.
std::optional<std::string> RoundedDigitsExact(long double magnitude, int decimals) {
  __extension__ using Wide = unsigned __int128;  // GCC's and Clang's 128-bit integer
  if (!(magnitude < 0x1p63L) || decimals > 18) return std::nullopt;
  int exponent = 0;
  const auto mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(magnitude, &exponent), 64));
  exponent -= 64;
  Wide scale = 10;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // mantissa * scale < 2^64 * 10^19 < 2^128; below 2^63 the exponent is negative, and it drops
  // every bit from 128 on.
  Wide scaled = static_cast<Wide>(mantissa) * scale;
  scaled = -exponent >= 128 ? 0 : scaled >> -exponent;
  Wide kept = scaled / 10 + (scaled % 10 >= 5 ? 1 : 0);
  // At least one whole digit, as the long expansion has.
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(kept % 10));
    kept /= 10;
  } while (kept != 0 || static_cast<int>(digits.size()) <= decimals);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The same from the magnitude's long expansion: glibc writes the exact binary value when given
// enough digits; rounding is then done here on the first dropped digit.
std::string RoundedDigitsExpanded(long double magnitude, int decimals) {
  // At least one digit beyond those kept; the whole part of a long double has up to 4933.
  int precision = std::max(120, decimals + 1);
  std::string digits(static_cast<size_t>(precision) + 4940, '\0');
  int written = std::snprintf(digits.data(), digits.size(), "%.*Lf", precision, magnitude);
  digits.resize(std::min(static_cast<size_t>(std::max(written, 0)), digits.size() - 1));
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);
  bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
  std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  return kept;
}

}  // namespace

std::string FormatFixed(long double v, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(v)) return std::string(static_cast<size_t>(std::max(width, 0)), '*');
  bool negative = std::signbit(v);
  long double magnitude = std::fabs(v);
  // Halves are rounded away from zero on the magnitude.
  std::string kept = RoundedDigitsExact(magnitude, decimals).value_or(std::string());
  if (kept.empty()) kept = RoundedDigitsExpanded(magnitude, decimals);
  std::string text = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += "." + kept.substr(kept.size() - static_cast<size_t>(decimals));
  // Zero is shown as zero: no sign for -0 or for a negative value that rounds to it.
  if (negative && kept.find_first_not_of('0') != std::string::npos) text.insert(text.begin(), '-');
  if (static_cast<int>(text.size()) < width) text.insert(text.begin(), static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string FormatFixedCut(long double v, int width, int decimals) {
  std::string text = FormatFixed(v, width, decimals);
  size_t whole = std::min(text.find('.'), text.size());
  if (whole <= static_cast<size_t>(width)) return text.substr(0, static_cast<size_t>(width));
  // Cutting would drop digits of the whole part: an exponent keeps the size of the value. A
  // single is not rounded to a text beyond the largest single, which would read as no number.
  std::string rounded = ExponentText(v, width, false);
  bool single = std::fabs(v) <= LargestSingle;
  if (single && !ParseSingle(rounded)) return ExponentText(v, width, true);
  return rounded;
}

std::string FormatInteger(long long v, int width) {
  std::string text = std::to_string(v);
  if (static_cast<int>(text.size()) < width) text.insert(text.begin(), static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::optional<long> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c))
      digit = c - '0';
    else if (hex && std::isxdigit(c))
      digit = std::tolower(c) - 'a' + 10;
    else
      return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  if (hex) {
    // A hexadecimal number fills the 32 bits as they stand.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
    value = static_cast<int32_t>(static_cast<uint32_t>(value));
  } else if (value > 2147483648LL || (value == 2147483648LL && !negative)) {
    return std::nullopt;
  }
  return static_cast<long>(negative ? -value : value);
}

std::optional<long double> ParseReal(std::string_view text) {
  auto number = RealText(text);
  if (!number) return std::nullopt;
  long double v = std::strtold(std::string(*number).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<float> ParseSingle(std::string_view text) {
  // Rounded once, straight from the digits: a text such as 3.4028235e38 that rounds to the
  // largest single is that single, one past the rounding limit is no number.
  if (text.size() < 64) {
    char terminated[64 + PlainSinglePadding] = {};
    std::memcpy(terminated, text.data(), text.size());
    if (PlainSingle plain = ReadPlainSingle(terminated); plain.length > 0 && plain.length == text.size())
      return plain.value;
  }
  auto number = RealText(text);
  if (!number) return std::nullopt;
  // from_chars takes no "+"; it refuses a value beyond the single range in either direction,
  // which strtof tells apart (infinity, or a zero of the number's sign).
  std::string_view digits = number->front() == '+' ? number->substr(1) : *number;
  float v = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (error != std::errc() || end != digits.data() + digits.size())
    v = std::strtof(std::string(*number).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

Real48 Real48::FromValue(long double v) {
  Real48 r;
  if (v == 0 || !std::isfinite(v)) return r;
  bool negative = v < 0;
  int exponent;
  long double mantissa = std::frexp(std::fabs(v), &exponent);  // 0.5 <= mantissa < 1
  // 1.f x 2^(e-129): frexp's 0.5..1 range is one exponent step lower.
  uint64_t bits = static_cast<uint64_t>(std::llround(std::ldexp(mantissa, 40)));  // 40 bits, top set
  if (bits >= (1ULL << 40)) {
    bits >>= 1;
    ++exponent;
  }
  int biased = exponent + 128;
  if (biased <= 0) return r;
  if (biased > 255) biased = 255, bits = (1ULL << 40) - 1;
  uint64_t fraction = bits & ((1ULL << 39) - 1);
  r.bytes[0] = static_cast<uint8_t>(biased);
  for (int k = 1; k <= 5; ++k) r.bytes[static_cast<size_t>(k)] = static_cast<uint8_t>(fraction >> (8 * (k - 1)));
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

long double Real48::value() const {
  if (bytes[0] == 0) return 0;
  uint64_t fraction = 0;
  for (int k = 5; k >= 1; --k) fraction = (fraction << 8) | bytes[static_cast<size_t>(k)];
  bool negative = (fraction >> 39) & 1;
  fraction &= (1ULL << 39) - 1;
  long double mantissa = 1.0L + std::ldexp(static_cast<long double>(fraction), -39);
  long double v = std::ldexp(mantissa, bytes[0] - 129);
  return negative ? -v : v;
}

int16_t CheckedInt16(long long v, const char* what) {
  if (v < -32768 || v > 32767)
    RunError(RangeCheckError, std::string(what) + " " + std::to_string(v) + " outside -32768..32767");
  return static_cast<int16_t>(v);
}

}  // namespace cv
