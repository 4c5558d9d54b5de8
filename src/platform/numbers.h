#pragma once
// Number conventions: truncation and rounding as the system has them, fixed-point texts with
// halves rounded away from zero on the exact binary value, the reader of numbers in texts, and
// the 6-byte real of the form tables.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

inline constexpr float LargestSingle = std::numeric_limits<float>::max();

// Truncation toward zero, and rounding half away from zero, of an extended value.
// Results that do not fit 32 bits stop the program with run-time error 201.
long Trunc(long double v);
long Round(long double v);

// The value in fixed-point notation with `decimals` digits after the point (none and no point
// when decimals is 0), halves rounded away from zero, right-aligned with leading blanks in at
// least `width` columns. A longer result is not cut. A value that rounds to zero has no sign.
std::string FormatFixed(long double v, int width, int decimals);

// FormatFixed cut to its first `width` characters, as long as that keeps the whole part; a value
// whose whole part does not fit is written as "d.dddEn" with as many digits as fit, rounded the
// same way (a single is not rounded beyond the largest single: its digits are then cut).
std::string FormatFixedCut(long double v, int width, int decimals);

// An integer right-aligned with leading blanks in at least `width` columns.
std::string FormatInteger(long long v, int width);

// Reads a whole text as a number the way the system's number reader does: leading blanks are
// skipped; nothing may follow the number. Returns nothing when the text is not a number.
// Integers: optional sign, then decimal digits or "$" and hexadecimal digits, held in 32 bits.
std::optional<long> ParseInteger(std::string_view text);
// Reals: optional sign, digits, optional "." with or without digits after it, optional exponent
// (E or e, optional sign, digits); at least one digit before the exponent. The value must be
// finite.
std::optional<long double> ParseReal(std::string_view text);
// A real rounded to single precision; nothing when it rounds beyond the largest single.
std::optional<float> ParseSingle(std::string_view text);
// The start of a text read as a plain real (optional sign, 1 to 19 digits with or without a "."
// among or after them, optional exponent of 1 to 3 digits) when one rounding in double precision
// finds its single, as it does for most texts: digits up to 2^53 and powers of ten up to 10^22
// are exact doubles, so their product or quotient is the exact value rounded once, and rounded
// again to a single it is the single nearest to the exact value unless it lies halfway between
// two singles. Gives the single and the characters the real takes; a length of 0 otherwise, and
// then ParseSingle decides. The single is ParseSingle's for those characters.
struct PlainSingle {
  float value = 0;
  size_t length = 0;
};
PlainSingle ReadPlainSingle(std::string_view text);

// The 6-byte real: exponent byte biased by 129 (0 means zero), then a 39-bit mantissa with the
// sign in the top bit of the last byte.
struct Real48 {
  std::array<uint8_t, 6> bytes{};
  static Real48 FromValue(long double v);
  long double value() const;
  bool operator==(const Real48&) const = default;
};

// -1E11: an empty real field.
inline const Real48 EmptyReal{{0xA5, 0x00, 0x40, 0xB7, 0x43, 0xBA}};

// Little-endian access to binary records.
inline int16_t GetInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline void PutInt16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
inline float GetFloat(const uint8_t* p) {
  float f;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&f, p, 4);
  } else {
    uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    std::memcpy(&f, &u, 4);
  }
  return f;
}
inline void PutFloat(uint8_t* p, float v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);
  } else {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(u >> (8 * k));
  }
}

}  // namespace cv
