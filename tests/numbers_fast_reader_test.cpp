// The number reader against the reader it replaced (a full pass over the text through strtof),
// kept here as the reference: a million generated texts, well-formed and malformed, must give
// the same single, bit for bit, or the same refusal; and text files read through TextFile
// give the same numbers, refusals and line numbers as the old reading rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "platform/values/numbers.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define CURVADOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVADOR_SANITIZED 1
#endif
#endif

// The sanitizer build runs a quarter of the cases, so that it stays as quick as the normal one.
#ifdef CURVADOR_SANITIZED
constexpr int ReaderCases = 250'000;
constexpr int FileNumbers = 40'000;
#else
constexpr int ReaderCases = 1'000'000;
constexpr int FileNumbers = 200'000;
#endif

// ---- The reference: the reader as it was ------------------------------------------------------

std::optional<std::string> ReferenceRealText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t start = i;
  auto skipDigits = [&] {
    size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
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
  return std::string(text.substr(start));
}

std::optional<float> ReferenceParseSingle(std::string_view text) {
  auto number = ReferenceRealText(text);
  if (!number) return std::nullopt;
  float v = std::strtof(number->c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long double> ReferenceParseReal(std::string_view text) {
  auto number = ReferenceRealText(text);
  if (!number) return std::nullopt;
  long double v = std::strtold(number->c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// One number of a text file as the old reading rules give it: the line it stands on, and its
// value or the text that was refused.
struct FileNumber {
  int line = 0;
  std::optional<float> value;
  std::string refused;
  bool operator==(const FileNumber&) const = default;
};

// Characters 0..32 separate numbers, lines end at CR LF, LF or CR, code 26 ends the file, and
// the first 64 characters of a number count.
std::vector<FileNumber> ReferenceFileNumbers(const std::string& data) {
  const size_t end = std::min(data.find('\x1A'), data.size());
  std::vector<FileNumber> numbers;
  size_t pos = 0;
  int line = 1;
  for (;;) {
    while (pos < end && static_cast<unsigned char>(data[pos]) <= 32) {
      if (data[pos] == '\r') {
        ++pos;
        if (pos < end && data[pos] == '\n') ++pos;
        ++line;
      } else {
        if (data[pos] == '\n') ++line;
        ++pos;
      }
    }
    if (pos >= end) return numbers;
    size_t start = pos;
    while (pos<end&& static_cast<unsigned char>(data[pos])> 32) ++pos;
    std::string text = data.substr(start, std::min<size_t>(pos - start, 64));
    FileNumber n{line, ReferenceParseSingle(text), ""};
    if (!n.value) n.refused = text;
    numbers.push_back(n);
  }
}

// ---- Generated texts ----------------------------------------------------------------------------

uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

float FromBits(uint32_t u) {
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

bool SameSingle(const std::optional<float>& a, const std::optional<float>& b) {
  return a.has_value() == b.has_value() && (!a || Bits(*a) == Bits(*b));
}

bool SameReal(const std::optional<long double>& a, const std::optional<long double>& b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, 10) == 0);
}

std::string Printed(const char* format, int precision, double v) {
  char text[128];
  std::snprintf(text, sizeof text, format, precision, v);
  return text;
}

// Texts of numbers in every form the reader meets: digits with signs, points and exponents of
// any length, values next to the roundings of singles (halfway between two singles, at the
// largest single, among the subnormals and at the underflow to zero), huge exponents, texts of
// more than 64 characters, and all of these with junk put in, taken out or swapped.
class NumberTexts {
 public:
  explicit NumberTexts(uint64_t seed) : random_(seed) {}

  std::string Next() {
    std::string text;
    switch (Below(10)) {
      case 0:
      case 1:
      case 2: text = Composed(); break;
      case 3:
      case 4: text = NearSingles(); break;
      case 5: text = AtTheEdges(); break;
      case 6: text = Special(); break;
      default: text = Mutated(Below(2) ? Composed() : NearSingles()); break;
    }
    return text;
  }

 private:
  std::mt19937_64 random_;

  uint64_t Below(uint64_t n) { return random_() % n; }
  bool OneIn(uint64_t n) { return Below(n) == 0; }

  // Mostly short, sometimes long: 0..3 digits usually, around the 19 that a 64-bit integer
  // holds or up to 70 now and then.
  int DigitCount() {
    if (OneIn(12)) return static_cast<int>(Below(71));
    if (OneIn(10)) return 16 + static_cast<int>(Below(6));
    if (OneIn(4)) return static_cast<int>(Below(12));
    return static_cast<int>(Below(4));
  }
  std::string Digits(int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += static_cast<char>('0' + Below(10));
    return s;
  }
  std::string Sign() {
    switch (Below(8)) {
      case 0: return "+";
      case 1:
      case 2: return "-";
      default: return "";
    }
  }

  std::string Composed() {
    std::string s = Sign();
    if (OneIn(5)) s += std::string(Below(30), '0');
    s += Digits(DigitCount());
    if (!OneIn(3)) s += "." + std::string(OneIn(4) ? Below(30) : 0, '0') + Digits(DigitCount());
    if (OneIn(2)) {
      s += OneIn(2) ? "e" : "E";
      s += Sign();
      switch (Below(6)) {
        case 0: s += Digits(static_cast<int>(Below(25))); break;  // huge exponents, or none
        case 1: s += std::to_string(30 + Below(20)); break;       // around the largest single
        default: s += Digits(1 + static_cast<int>(Below(2))); break;
      }
    }
    return s;
  }

  // A single, the next one up, or the value halfway between them, in some number of digits,
  // with the last digit moved now and then.
  std::string NearSingles() {
    float a = FromBits(static_cast<uint32_t>(Below(0x7F800000u)));
    float b = std::nextafter(a, std::numeric_limits<float>::infinity());
    double v = Below(3) == 0 ? a : Below(2) ? (static_cast<double>(a) + b) / 2 : b;
    if (OneIn(2)) v = -v;
    std::string s = Below(2) ? Printed("%.*e", static_cast<int>(Below(45)), v)
                             : Printed("%.*g", 1 + static_cast<int>(Below(40)), v);
    if (OneIn(4)) NudgeLastDigit(s);
    return s;
  }

  void NudgeLastDigit(std::string& s) {
    size_t e = s.find_first_of("eE");
    size_t last = s.find_last_of("0123456789", e == std::string::npos ? std::string::npos : e - 1);
    if (last == std::string::npos) return;
    char& d = s[last];
    d = OneIn(2) ? (d == '9' ? '8' : static_cast<char>(d + 1)) : (d == '0' ? '1' : static_cast<char>(d - 1));
  }

  // The largest single and the rounding limit above it, the smallest normal, the subnormals and
  // the halfway point below the smallest of them, where a value rounds to zero.
  std::string AtTheEdges() {
    static const double edges[] = {
        3.4028234663852886e38,
        3.4028235677973366e38,
        3.4028236e38,
        1.1754943508222875e-38,
        1.1754942106924411e-38,
        1.401298464324817e-45,
        7.006492321624085e-46,
        2.1019476964872256e-45,
        0.0,
        1e-46,
        1e-50,
        1e39,
    };
    double v = edges[Below(std::size(edges))];
    if (OneIn(3)) v = FromBits(static_cast<uint32_t>(1 + Below(0x007FFFFF)));  // a subnormal
    if (OneIn(2)) v = -v;
    std::string s = Printed("%.*e", static_cast<int>(Below(40)), v);
    if (OneIn(3)) NudgeLastDigit(s);
    return s;
  }

  std::string Special() {
    static const char* const texts[] = {
        "",
        " ",
        ".",
        "-.",
        "+.",
        "+",
        "-",
        "e",
        "E5",
        ".e1",
        "1e",
        "1e+",
        "1e-",
        "1.e",
        "..1",
        "1..",
        "1.2.3",
        "--1",
        "+-1",
        "-+1",
        "1e++5",
        "1e5.",
        "1d5",
        "1_0",
        "1,5",
        "0x10",
        "0X1P3",
        "inf",
        "-inf",
        "nan",
        "NaN",
        "infinity",
        "5.",
        "-5.",
        "+5.e1",
        ".5",
        "-.5E-1",
        "0",
        "-0",
        "+0",
        "-0.0e0",
        "00000",
        "1e-99999999999999999999",
        "1e99999999999999999999",
        "-0e99999",
        "0e-99999",
        "1e0000000000000000000038",
        "18446744073709551616",
        "18446744073709551616e-5",
        "-0.18446744073709551616",
        "9007199254740993",
        "9007199254740992",
        "9007199254740993e-16",
        "0.000000000000000000000000000000001e40",
        "1e999999e1",
        "16777217",
        "16777217e10",
        "3.4028235e+38",
        "3.40282357e38",
        "1.17549435e-38",
        "1.4e-45",
        "7.0064923e-46",
    };
    std::string s = texts[Below(std::size(texts))];
    if (OneIn(3)) s = std::string(Below(3), ' ') + s;  // leading blanks, skipped by the reader
    return s;
  }

  // Junk put in, a character taken out or swapped, or blanks behind.
  std::string Mutated(std::string s) {
    static const char junk[] = "+-.eE0123456789 xX,$dDfFiInN_/:;@~\x7f\x80\xe9\xff\t\x01";
    const int changes = 1 + static_cast<int>(Below(3));
    for (int k = 0; k < changes; ++k) {
      char c = junk[Below(sizeof junk - 1)];
      size_t at = s.empty() ? 0 : Below(s.size() + 1);
      switch (Below(4)) {
        case 0: s.insert(at, 1, c); break;
        case 1:
          if (at < s.size()) s.erase(at, 1);
          break;
        case 2:
          if (at < s.size())
            s[at] = c;
          else
            s += c;
          break;
        default: s += std::string(1 + Below(2), ' '); break;
      }
    }
    return s;
  }
};

std::string Shown(std::string_view text) {
  std::string s = "\"";
  for (unsigned char c : text) {
    char hex[8];
    if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    }
  }
  return s + "\"";
}

std::string Value(const std::optional<float>& v) {
  if (!v) return "no number";
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (bits %08X)", static_cast<double>(*v), Bits(*v));
  return text;
}

TEST(NumbersFastReader, GivesTheOldReadersSinglesAndRefusalsForAMillionTexts) {
  NumberTexts texts(20240611);
  int accepted = 0, refused = 0, subnormal = 0, zeroFromDigits = 0, beyond = 0, failures = 0;
  for (int n = 0; n < ReaderCases; ++n) {
    std::string text = texts.Next();
    std::optional<float> expected = ReferenceParseSingle(text);
    std::optional<float> got = ParseSingle(text);
    if (!SameSingle(got, expected) && ++failures <= 20)
      ADD_FAILURE() << Shown(text) << ": " << Value(got) << ", the old reader " << Value(expected);
    // ParseReal shares the syntax: a sample of the texts checks that it still refuses the same.
    if (n % 16 == 0 && !SameReal(ParseReal(text), ReferenceParseReal(text)) && ++failures <= 20)
      ADD_FAILURE() << Shown(text) << ": ParseReal differs from the old reader";
    if (!expected) {
      ++refused;
      if (ReferenceRealText(text)) ++beyond;
      continue;
    }
    ++accepted;
    if (std::fpclassify(*expected) == FP_SUBNORMAL) ++subnormal;
    if (*expected == 0 && text.find_first_of("123456789") < text.find_first_of("eE")) ++zeroFromDigits;
  }
  EXPECT_EQ(failures, 0);
  // The cases reach every kind of outcome in numbers that matter.
  EXPECT_GT(accepted, ReaderCases / 3);
  EXPECT_GT(refused, ReaderCases / 5);
  EXPECT_GT(subnormal, ReaderCases / 200);
  EXPECT_GT(zeroFromDigits, ReaderCases / 1000);  // below the smallest subnormal
  EXPECT_GT(beyond, ReaderCases / 200);           // well formed, beyond the largest single
}

// Reads every number of the file T.TXT, holding `data`, one at a time, and checks each against
// the old reading rules: its line, and its value or the text refused.
void ExpectTheOldNumbers(const std::string& data, const std::string& what) {
  const std::vector<FileNumber> expected = ReferenceFileNumbers(data);
  WriteBytes("T.TXT", data);
  TextFile f;
  f.Open("T.TXT");
  std::vector<FileNumber> got;
  while (f.NumberFollows()) {
    FileNumber n{f.LineNumber(), std::nullopt, ""};
    const int line = n.line;
    auto stop = RunErrorOf([&] { n.value = f.ReadSingle(); });
    if (stop) {
      EXPECT_EQ(stop->code, 106);
      const std::string start = "T.TXT line " + std::to_string(line) + ": '";
      const std::string tail = "' is not a number";
      if (stop->detail.rfind(start, 0) == 0 && stop->detail.size() >= start.size() + tail.size())
        n.refused = stop->detail.substr(start.size(), stop->detail.size() - start.size() - tail.size());
      else
        ADD_FAILURE() << stop->detail;
    }
    got.push_back(n);
  }
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    const FileNumber& g = got[k];
    const FileNumber& e = expected[k];
    ASSERT_TRUE(g.line == e.line && SameSingle(g.value, e.value) && g.refused == e.refused)
        << what << " number " << k << ": line " << g.line << " " << Value(g.value) << " " << Shown(g.refused)
        << ", the old rules: line " << e.line << " " << Value(e.value) << " " << Shown(e.refused);
  }
}

const std::string Separators[] = {" ",     "\t",   "\r\n", "\n",      "\r", "\r\r\n", "\n\r", std::string(1, '\0'),
                                  "  \t ", "\x1F", "\x0C", "\r\n\r\n"};

// `count` numbers of the generated texts, each behind a separator, now and then a long run of
// digits.
std::string NumbersFile(NumberTexts& texts, std::mt19937_64& random, int count) {
  std::string data;
  for (int k = 0; k < count; ++k) {
    // A number of a text file has no separators inside it; the rest of a text after one is
    // a number of its own.
    data += texts.Next();
    data += Separators[random() % std::size(Separators)];
    if (random() % 20 == 0) data += std::string(65 + random() % 20, '1');
  }
  return data;
}

// `files` files of `numbers` numbers each, every fourth with a code 26 somewhere in it, each
// read as the old rules read it.
void ExpectTheOldNumbersInFiles(uint64_t seed, int files, int numbers) {
  TempDir dir;
  ScopedChdir here(dir.path());
  NumberTexts texts(seed);
  std::mt19937_64 random(seed + 4);
  for (int file = 0; file < files; ++file) {
    std::string data = NumbersFile(texts, random, numbers);
    if (file % 4 == 3) data.insert(random() % data.size(), 1, '\x1A');
    ExpectTheOldNumbers(data, "file " + std::to_string(file));
  }
}

// Texts of numbers between separators 0..32 (blanks, tabs, NUL, line ends of every kind), now
// and then a code 26 that ends the file.
TEST(NumbersFastReader, TextFilesGiveTheOldNumbersRefusalsAndLines) {
  ExpectTheOldNumbersInFiles(7, FileNumbers / 2000, 2000);
}

// Files far larger than the part of a text file that is read at once: numbers, their texts and
// the line ends between them fall on every side of where one part ends and the next begins.
TEST(NumbersFastReader, LargeTextFilesGiveTheOldNumbersRefusalsAndLines) {
  ExpectTheOldNumbersInFiles(13, 4, FileNumbers / 4);
}

// Short reals are read eight characters at a time: every byte in every place of a few short
// texts (a separator, a second point, a sign, a letter, a byte of 0x80 or more, one that carries
// when 6 is added) gives the old reader's single or refusal, read alone and in a text file.
TEST(NumbersFastReader, EveryByteInEveryPlaceOfAShortRealGivesTheOldResult) {
  TempDir dir;
  ScopedChdir here(dir.path());
  const std::string bases[] = {"12.3456", "-1.5", "+.25", "7.", "9999999", "0.00001", "-0", "5"};
  std::string data;
  int failures = 0;
  for (const std::string& base : bases) {
    for (size_t at = 0; at < 8; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text = base + "        ";
        text.resize(8);
        text[at] = static_cast<char>(byte);
        const size_t end = text.find_last_not_of(' ');
        text.resize(end == std::string::npos ? 0 : end + 1);
        if (!SameSingle(ParseSingle(text), ReferenceParseSingle(text)) && ++failures <= 20)
          ADD_FAILURE() << Shown(text) << ": " << Value(ParseSingle(text)) << ", the old reader "
                        << Value(ReferenceParseSingle(text));
        data += text + (byte % 3 ? "\n" : " ");
      }
    }
  }
  EXPECT_EQ(failures, 0);
  ExpectTheOldNumbers(data, "short reals");
}

// Rows read a number at a time and many numbers at a time give the same singles, and the line
// that the reading stands on after the last of them, in a large file of numbers only.
TEST(NumbersFastReader, ManyNumbersAtATimeAreTheNumbersOneAtATime) {
  TempDir dir;
  ScopedChdir here(dir.path());
  NumberTexts texts(19);
  std::mt19937_64 random(23);
  std::string data;
  int count = 0;
  while (count < FileNumbers / 2) {
    std::string text = texts.Next();
    // A number whose text a file can hold whole: no separator or code 26 in it, 64 characters at
    // most.
    const bool whole = text.size() <= 64 && std::none_of(text.begin(), text.end(),
                                                         [](char c) { return static_cast<unsigned char>(c) <= 32; });
    if (!whole || !ReferenceParseSingle(text)) continue;
    data += text + Separators[random() % std::size(Separators)];
    ++count;
  }
  WriteBytes("T.TXT", data);
  TextFile one, many;
  one.Open("T.TXT");
  many.Open("T.TXT");
  std::vector<float> values(400);
  for (int read = 0;;) {
    const size_t wanted = 1 + random() % values.size();
    int lastLine = 0;
    const size_t got = many.ReadSingles(values.data(), wanted, lastLine);
    int line = one.LineNumber();
    for (size_t k = 0; k < got; ++k, ++read) {
      ASSERT_TRUE(one.NumberFollows()) << "number " << read;
      const float value = one.ReadSingle();
      ASSERT_EQ(Bits(values[k]), Bits(value)) << "number " << read;
      line = one.LineNumber();
    }
    ASSERT_EQ(lastLine, line) << "after number " << read;
    if (got < wanted) {
      EXPECT_FALSE(one.NumberFollows());
      EXPECT_EQ(read, count);
      EXPECT_EQ(many.LineNumber(), one.LineNumber());
      break;
    }
  }
}

}  // namespace
}  // namespace cv::test
