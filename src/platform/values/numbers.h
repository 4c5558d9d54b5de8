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
// then ParseSingle decides. The single is ParseSingle's for those characters. The text must go
// on to a character that cannot continue a number (a 0, a blank, a line end), where the scan
// stops at the latest, and the PlainSinglePadding characters after that one must be readable.
inline constexpr size_t PlainSinglePadding = 7;
struct PlainSingle {
  float value = 0;
  size_t length = 0;
};

namespace plain_real {

// The single of digits x 10^exponent, with the characters it took, when one rounding in double
// precision finds it (see ReadPlainSingle).
inline PlainSingle Rounded(uint64_t digits, long exponent, bool negative, size_t length) {
  static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits > (uint64_t{1} << 53) || exponent < -22 || exponent > 22) return {};
  double value = static_cast<double>(digits);
  if (exponent >= 0)
    value *= PowersOfTen[exponent];
  else
    value /= PowersOfTen[-exponent];
  // Between 1e-22 and 2^53 x 1e22 every single is normal: a double has 29 more bits of fraction,
  // and a value halfway between two singles has just the top one of them set.
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  if ((bits & ((uint64_t{1} << 29) - 1)) == uint64_t{1} << 28) return {};
  const float single = static_cast<float>(value);
  return PlainSingle{negative ? -single : single, length};
}

// The plain real scanned a character at a time.
inline PlainSingle Scanned(const char* text) {
  const char* const begin = text;
  const char* c = begin;
  bool negative = false;
  if (*c == '-' || *c == '+') negative = *c++ == '-';
  uint64_t digits = 0;
  auto takeDigits = [&] {
    const char* const from = c;
    for (;; ++c) {
      const unsigned digit = static_cast<unsigned char>(*c) - unsigned{'0'};
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
    return c - from;
  };
  long digitCount = takeDigits();
  long exponent = 0;
  if (*c == '.') {
    ++c;
    exponent = -takeDigits();
    digitCount -= exponent;
  }
  if (digitCount == 0 || digitCount > 19) return {};
  if (*c == 'e' || *c == 'E') {
    ++c;
    bool negativePower = false;
    if (*c == '-' || *c == '+') negativePower = *c++ == '-';
    const char* const power = c;
    long value = 0;
    for (; static_cast<unsigned char>(*c) - unsigned{'0'} <= 9; ++c) {
      if (c - power == 3) return {};
      value = value * 10 + (*c - '0');
    }
    if (c == power) return {};
    exponent += negativePower ? -value : value;
  }
  return Rounded(digits, exponent, negative, static_cast<size_t>(c - begin));
}

// ---- Eight characters at a time: the word holds them, the first in its lowest byte ----------

constexpr uint64_t EachByte(uint8_t b) { return 0x0101010101010101ULL * b; }

inline uint64_t EightChars(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The word's first `count` (0..7) characters.
constexpr uint64_t First(uint64_t word, int count) { return word & ((uint64_t{1} << (8 * count)) - 1); }

// The place of the first character whose byte is 0 (8 when there is none). A byte that is 0
// marks the top bit of (byte - 1) & ~byte; it borrows from the bytes behind it only, so the
// first mark is exact.
inline int FirstZero(uint64_t word) {
  const uint64_t marks = (word - EachByte(0x01)) & ~word & EachByte(0x80);
  return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The place of the first character of 0..32, which ends a number, the same way (a byte of 0x80
// or more is none).
inline int FirstSeparator(uint64_t word) {
  const uint64_t marks = (word - EachByte(0x21)) & ~word & EachByte(0x80);
  return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// Whether the first `count` characters are digits: 0x30..0x39, whose top half is 3 before and
// after adding 6. A byte that is no digit may carry into those behind it, never into those
// before, so the first one is always found.
inline bool AllDigits(uint64_t word, int count) {
  const uint64_t notDigit = ((word & EachByte(0xF0)) ^ EachByte(0x30)) |
                            (((word + EachByte(0x06)) & EachByte(0xF0)) ^ EachByte(0x30));
  return First(notDigit, count) == 0;
}

// The number that the first `count` characters (1..7, all digits) spell: moved to the top behind
// zeros, then joined into pairs, fours and the eight by multiplying.
inline uint64_t DigitsValue(uint64_t word, int count) {
  uint64_t v = (word ^ EachByte('0')) << (8 * (8 - count));
  v = v * 10 + (v >> 8);
  constexpr uint64_t Pairs = 0x000000FF000000FFULL;
  return ((v & Pairs) * (100 + (1000000ULL << 32)) + ((v >> 16) & Pairs) * (1 + (10000ULL << 32))) >> 32;
}

// A plain real of at most 7 characters without an exponent, read from the eight characters at
// the text's start without a look at each: the separator that ends it and the point are found in
// the word, and the digits on both sides of the point are joined into one number. Its at most 7
// digits (below 2^24) and the power of ten of its point (at most 10^7, 5^7 < 2^24) are exact
// singles, so the quotient of the two in single precision is the exact value rounded once to the
// nearest single, as Scanned and ParseSingle round it. For any other text the length is 0.
inline PlainSingle Short(const char* text) {
  static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  uint64_t word = EightChars(text);
  const int length = FirstSeparator(word);
  if (length == 8) return {};
  const uint8_t first = static_cast<uint8_t>(word);
  const bool sign = first == '-' || first == '+';
  if (sign) word >>= 8;
  int count = length - (sign ? 1 : 0);  // digits and the point
  int decimals = 0;
  if (const int point = FirstZero(word ^ EachByte('.')); point < count) {
    decimals = count - 1 - point;
    word = First(word, point) | (First(word >> 8, count - 1) & ~First(~uint64_t{0}, point));
    --count;
  }
  if (count == 0 || !AllDigits(word, count)) return {};
  const float single = static_cast<float>(DigitsValue(word, count)) / PowersOfTen[decimals];
  return PlainSingle{first == '-' ? -single : single, static_cast<size_t>(length)};
}

}  // namespace plain_real

// Inlined where a text file reads its numbers, which is most of a conversion's time.
[[gnu::always_inline]] inline PlainSingle ReadPlainSingle(const char* text) {
  if (PlainSingle plain = plain_real::Short(text); plain.length > 0) return plain;
  return plain_real::Scanned(text);
}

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
