#pragma once
// Small value types the whole program is written in: 1-based checked tables, Pascal-style
// length-prefixed strings with a fixed capacity, and blank-padded fixed text fields.
// Characters are bytes of code page 437.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/run_error.h"

namespace cv {

// A table indexed First..Last; an index outside stops the program with run-time error 201.
template <typename T, int First, int Last>
struct Table {
  static_assert(Last >= First);
  static constexpr int first = First;
  static constexpr int last = Last;
  static constexpr int size = Last - First + 1;
  std::array<T, size> items{};

  T& operator[](int i) {
    Check(i);
    return items[static_cast<size_t>(i - First)];
  }
  const T& operator[](int i) const {
    Check(i);
    return items[static_cast<size_t>(i - First)];
  }
  void fill(const T& v) { items.fill(v); }
  static bool InRange(int i) { return i >= First && i <= Last; }

 private:
  static void Check(int i) {
    if (i < First || i > Last)
      RunError(RangeCheckError,
               "index " + std::to_string(i) + " outside " + std::to_string(First) + ".." + std::to_string(Last));
  }
};

// A length-prefixed string of at most N characters. Assigning a longer text cuts it.
// Characters are addressed 1..N as in the system (positions past the length are allowed and
// hold whatever was last written there).
template <int N>
struct ShortString {
  static_assert(N > 0 && N <= 255);
  static constexpr int capacity = N;
  uint8_t len = 0;
  std::array<char, N> chars{};

  ShortString() = default;
  ShortString(std::string_view s) { assign(s); }  // NOLINT: implicit like a Pascal assignment
  ShortString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  template <int M>
  ShortString& operator=(const ShortString<M>& o) {
    assign(o.view());
    return *this;
  }

  void assign(std::string_view s) {
    len = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
    std::memcpy(chars.data(), s.data(), len);
  }
  int length() const { return len; }
  // Sets the length; characters between the old and the new length keep what they held.
  void setLength(int n) { len = static_cast<uint8_t>(std::clamp(n, 0, N)); }
  char& operator[](int i) {
    Check(i);
    return chars[static_cast<size_t>(i - 1)];
  }
  char operator[](int i) const {
    Check(i);
    return chars[static_cast<size_t>(i - 1)];
  }
  std::string_view view() const { return std::string_view(chars.data(), len); }
  std::string str() const { return std::string(view()); }
  bool operator==(std::string_view s) const { return view() == s; }
  template <int M>
  bool operator==(const ShortString<M>& o) const {
    return view() == o.view();
  }

 private:
  static void Check(int i) {
    if (i < 1 || i > N)
      RunError(RangeCheckError, "string position " + std::to_string(i) + " outside 1.." + std::to_string(N));
  }
};

// A blank-padded text field of exactly N characters, as texts stand inside binary files.
template <int N>
struct FixedText {
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit like a Pascal assignment
  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  // Copies the first N characters of s and pads with blanks.
  void assign(std::string_view s) {
    chars.fill(' ');
    std::memcpy(chars.data(), s.data(), std::min<size_t>(s.size(), N));
  }
  char& operator[](int i) {
    Check(i);
    return chars[static_cast<size_t>(i - 1)];
  }
  char operator[](int i) const {
    Check(i);
    return chars[static_cast<size_t>(i - 1)];
  }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  std::string str() const { return std::string(view()); }
  bool operator==(const FixedText& o) const { return chars == o.chars; }
  bool operator==(std::string_view s) const { return view() == s; }

 private:
  static void Check(int i) {
    if (i < 1 || i > N)
      RunError(RangeCheckError, "text position " + std::to_string(i) + " outside 1.." + std::to_string(N));
  }
};

inline std::string Blanks(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// Stores a value into a 16-bit integer, stopping with run-time error 201 when it does not fit.
int16_t CheckedInt16(long long v, const char* what);

}  // namespace cv
