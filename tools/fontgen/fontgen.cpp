// fontgen: builds the glyph tables of the graphics library from Debian font packages.
//
//   fontgen OUT.cpp STROKES.jhf BITMAP.psf[.gz] [MORE.psf[.gz] | MORE.hex ...]
//
// The stroked font comes from a Hershey font in .jhf form: glyphs in ASCII order from the blank
// on, each a number (5 columns), a vertex count (3 columns) and that many coordinate pairs, each
// coordinate a character whose distance from 'R' is the value; the first pair holds the left and
// right bearings and " R" lifts the pen. Accented letters of code page 437 are composed from
// their base letter and an accent drawn here.
//
// The bitmap font comes from console fonts in PSF 1 or PSF 2 form with a Unicode table and 8x8
// glyphs: every code page 437 character takes the glyph of its Unicode code point from the first
// font that has it. An 8x16 font (PSF, or the .hex form of unifont) may stand last for the few symbols 8x8 fonts lack: its glyphs are
// halved in height, each row the union of two.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/characters/cp437.h"

namespace {

constexpr int PenUp = -128;

struct Point {
  int x, y;
};

struct Glyph {
  int left = 0, right = 0;
  std::vector<Point> points;  // x == PenUp lifts the pen
  bool present = false;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

std::string ReadGzipOrPlain(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  std::string data;
  char buffer[65536];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<size_t>(n));
  if (n < 0) Fail("cannot read " + path);
  gzclose(f);
  return data;
}

// ---- Hershey strokes ----

std::vector<Glyph> ParseJhf(const std::string& text, const std::string& path) {
  std::vector<Glyph> glyphs;
  size_t pos = 0;
  auto skipLineEnds = [&] {
    while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
  };
  // Reads one character of glyph data; long glyphs may run on over a line break.
  auto next = [&]() -> char {
    skipLineEnds();
    if (pos >= text.size()) Fail(path + ": glyph cut short");
    return text[pos++];
  };
  for (;;) {
    skipLineEnds();
    if (pos >= text.size()) break;
    if (text.size() - pos < 8) Fail(path + ": glyph header cut short");
    std::string count = text.substr(pos + 5, 3);
    pos += 8;
    int vertices = std::atoi(count.c_str());
    if (vertices < 1) Fail(path + ": glyph without bearings");
    Glyph g;
    g.present = true;
    g.left = next() - 'R';
    g.right = next() - 'R';
    for (int i = 1; i < vertices; ++i) {
      char a = next();
      char b = next();
      if (a == ' ' && b == 'R')
        g.points.push_back({PenUp, PenUp});
      else
        g.points.push_back({a - 'R', b - 'R'});
    }
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

struct Box {
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  void Add(const Point& p) {
    if (p.x == PenUp) return;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

Box InkBox(const Glyph& g) {
  Box b;
  for (const auto& p : g.points) b.Add(p);
  return b;
}

enum class Accent { None, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla };

struct Composition {
  char32_t cp;
  char base;
  Accent accent;
};

// The accented letters of code page 437. 'i' with an accent stands on a dotless stem.
constexpr Composition kCompositions[] = {
    {0x00C7, 'C', Accent::Cedilla},    {0x00FC, 'u', Accent::Diaeresis}, {0x00E9, 'e', Accent::Acute},
    {0x00E2, 'a', Accent::Circumflex}, {0x00E4, 'a', Accent::Diaeresis}, {0x00E0, 'a', Accent::Grave},
    {0x00E5, 'a', Accent::Ring},       {0x00E7, 'c', Accent::Cedilla},   {0x00EA, 'e', Accent::Circumflex},
    {0x00EB, 'e', Accent::Diaeresis},  {0x00E8, 'e', Accent::Grave},     {0x00EF, 'i', Accent::Diaeresis},
    {0x00EE, 'i', Accent::Circumflex}, {0x00EC, 'i', Accent::Grave},     {0x00C4, 'A', Accent::Diaeresis},
    {0x00C5, 'A', Accent::Ring},       {0x00C9, 'E', Accent::Acute},     {0x00F4, 'o', Accent::Circumflex},
    {0x00F6, 'o', Accent::Diaeresis},  {0x00F2, 'o', Accent::Grave},     {0x00FB, 'u', Accent::Circumflex},
    {0x00F9, 'u', Accent::Grave},      {0x00FF, 'y', Accent::Diaeresis}, {0x00D6, 'O', Accent::Diaeresis},
    {0x00DC, 'U', Accent::Diaeresis},  {0x00E1, 'a', Accent::Acute},     {0x00ED, 'i', Accent::Acute},
    {0x00F3, 'o', Accent::Acute},      {0x00FA, 'u', Accent::Acute},     {0x00F1, 'n', Accent::Tilde},
    {0x00D1, 'N', Accent::Tilde},      {0x00A0, ' ', Accent::None},
};

// Accent strokes for a lower-case letter centred on x 0; capitals lift them by `lift`.
std::vector<Point> AccentStrokes(Accent a) {
  switch (a) {
    case Accent::Acute: return {{-1, -8}, {2, -11}};
    case Accent::Grave: return {{-2, -11}, {1, -8}};
    case Accent::Circumflex: return {{-3, -8}, {0, -11}, {3, -8}};
    case Accent::Diaeresis: return {{-3, -9}, {-3, -9}, {PenUp, PenUp}, {3, -9}, {3, -9}};
    case Accent::Tilde: return {{-4, -8}, {-2, -10}, {1, -8}, {3, -10}};
    case Accent::Ring: return {{0, -12}, {2, -10}, {0, -8}, {-2, -10}, {0, -12}};
    case Accent::Cedilla: return {{0, 9}, {0, 11}, {2, 12}, {1, 14}, {-2, 14}};
    case Accent::None: break;
  }
  return {};
}

Glyph Compose(const Glyph& base, char baseChar, Accent accent) {
  Glyph g = base;
  if (baseChar == 'i') {
    // The stem without its dot: the part of the letter below the x-height.
    Box b = InkBox(base);
    int x = (b.minX + b.maxX) / 2;
    g.points = {{x, -5}, {x, 9}};
  }
  if (accent == Accent::None) return g;
  Box ink = InkBox(g);
  int cx = (ink.minX + ink.maxX + 1) / 2;
  bool capital = baseChar >= 'A' && baseChar <= 'Z';
  int lift = (capital && accent != Accent::Cedilla) ? -7 : 0;
  g.points.push_back({PenUp, PenUp});
  for (Point p : AccentStrokes(accent)) {
    if (p.x != PenUp) p = {p.x + cx, p.y + lift};
    g.points.push_back(p);
  }
  return g;
}

std::array<Glyph, 256> StrokedFont(const std::vector<Glyph>& ascii) {
  std::array<Glyph, 256> font{};
  for (size_t i = 0; i < ascii.size() && 32 + i < 127; ++i) font[32 + i] = ascii[i];
  for (const auto& c : kCompositions) {
    auto code = cv::UnicodeToCp437(c.cp);
    if (!code) continue;
    const Glyph& base = font[static_cast<uint8_t>(c.base)];
    if (!base.present) continue;
    font[*code] = Compose(base, c.base, c.accent);
  }
  return font;
}

// ---- PSF bitmaps ----

struct ConsoleFont {
  std::string name;
  bool halved = false;  // glyphs reduced from 16 rows
  std::map<char32_t, std::array<uint8_t, 8>> glyphs;
};

uint32_t Le32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

// Decodes one UTF-8 sequence at `pos`; returns 0 for a byte that starts none.
char32_t NextUtf8(const std::string& d, size_t& pos, size_t end) {
  auto b = static_cast<uint8_t>(d[pos++]);
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : more == 1 ? b & 0x1F : b;
  for (int i = 0; i < more && pos < end; ++i) cp = cp << 6 | (static_cast<uint8_t>(d[pos++]) & 0x3F);
  return cp;
}

// Lines "XXXX:" and 32 hex digits: an 8x16 glyph for code point XXXX (wider glyphs are skipped).
ConsoleFont ParseHex(const std::string& data, const std::string& path) {
  ConsoleFont font{path, true, {}};
  std::istringstream in(data);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || line.size() - colon - 1 < 32) continue;
    std::string bits = line.substr(colon + 1, 32);
    if (line.size() - colon - 1 > 33) continue;
    char32_t cp = static_cast<char32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16));
    std::array<uint8_t, 8> rows{};
    for (size_t r = 0; r < 16; ++r)
      rows[r / 2] |= static_cast<uint8_t>(std::strtoul(bits.substr(r * 2, 2).c_str(), nullptr, 16));
    font.glyphs.emplace(cp, rows);
  }
  if (font.glyphs.empty()) Fail(path + ": no glyphs");
  return font;
}

ConsoleFont ParsePsf(const std::string& data, const std::string& path) {
  ConsoleFont font{path, false, {}};
  size_t height = 8;
  auto take = [&](size_t glyph, size_t offset, char32_t cp) {
    if (font.glyphs.count(cp)) return;
    std::array<uint8_t, 8> rows{};
    size_t at = offset + glyph * height;
    if (at + height > data.size()) Fail(path + ": glyph data cut short");
    size_t step = height / 8;
    for (size_t r = 0; r < 8; ++r)
      for (size_t k = 0; k < step; ++k) rows[r] |= static_cast<uint8_t>(data[at + r * step + k]);
    font.glyphs[cp] = rows;
    font.halved = height == 16;
  };
  auto checkHeight = [&](size_t h) {
    if (h != 8 && h != 16) Fail(path + ": neither an 8x8 nor an 8x16 font");
    height = h;
  };
  if (data.size() >= 4 && static_cast<uint8_t>(data[0]) == 0x36 && static_cast<uint8_t>(data[1]) == 0x04) {
    int mode = static_cast<uint8_t>(data[2]);
    checkHeight(static_cast<uint8_t>(data[3]));
    size_t count = (mode & 1) ? 512 : 256;
    size_t table = 4 + count * height;
    if (!(mode & 2) || data.size() < table) Fail(path + ": no Unicode table");
    size_t pos = table;
    for (size_t g = 0; g < count && pos + 1 < data.size(); ++g) {
      bool sequence = false;
      while (pos + 1 < data.size()) {
        uint16_t u = static_cast<uint16_t>(static_cast<uint8_t>(data[pos]) | static_cast<uint8_t>(data[pos + 1]) << 8);
        pos += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) sequence = true;
        if (!sequence) take(g, 4, u);
      }
    }
    return font;
  }
  if (data.size() >= 32 && Le32(data, 0) == 0x864AB572u) {
    uint32_t header = Le32(data, 8), flags = Le32(data, 12), count = Le32(data, 16);
    uint32_t size = Le32(data, 20), rows = Le32(data, 24), width = Le32(data, 28);
    if (width != 8 || size != rows) Fail(path + ": not a font 8 pixels wide");
    checkHeight(rows);
    size_t pos = header + static_cast<size_t>(count) * size;
    if (!(flags & 1) || data.size() < pos) Fail(path + ": no Unicode table");
    for (size_t g = 0; g < count && pos < data.size(); ++g) {
      bool sequence = false;
      while (pos < data.size()) {
        auto b = static_cast<uint8_t>(data[pos]);
        if (b == 0xFF) {
          ++pos;
          break;
        }
        if (b == 0xFE) {
          sequence = true;
          ++pos;
          continue;
        }
        char32_t cp = NextUtf8(data, pos, data.size());
        if (!sequence) take(g, header, cp);
      }
    }
    return font;
  }
  Fail(path + ": not a PSF font");
}

// Code points a console font may hold in place of the one code page 437 shows.
std::vector<char32_t> Alternatives(char32_t cp) {
  switch (cp) {
    case 0x00A0: return {0x0020};
    case 0x2219: return {0x00B7, 0x2022};
    case 0x03B2: return {0x00DF};
    case 0x00DF: return {0x03B2};
    case 0x03BC: return {0x00B5};
    case 0x00B5: return {0x03BC};
    case 0x2126: return {0x03A9};
    case 0x03A9: return {0x2126};
    default: return {};
  }
}

using Bitmap = std::array<uint8_t, 8>;

std::optional<Bitmap> Lookup(const std::vector<ConsoleFont>& fonts, char32_t cp, bool halved) {
  std::vector<char32_t> wanted{cp};
  for (char32_t alt : Alternatives(cp)) wanted.push_back(alt);
  for (char32_t w : wanted)
    for (const auto& f : fonts) {
      if (f.halved != halved) continue;
      auto it = f.glyphs.find(w);
      if (it != f.glyphs.end()) return it->second;
    }
  return std::nullopt;
}

Bitmap RotateClockwise(const Bitmap& b) {
  Bitmap out{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (b[static_cast<size_t>(7 - c)] & (0x80 >> r)) out[static_cast<size_t>(r)] |= static_cast<uint8_t>(0x80 >> c);
  return out;
}

Bitmap Mirror(const Bitmap& b) {
  Bitmap out{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (b[static_cast<size_t>(r)] & (0x80 >> c)) out[static_cast<size_t>(r)] |= static_cast<uint8_t>(0x01 << c);
  return out;
}

// Symbols that 8x8 console fonts lack but that follow from one they have.
std::optional<Bitmap> Derived(const std::vector<ConsoleFont>& fonts, char32_t cp) {
  auto up = Lookup(fonts, 0x25B2, false);  // the triangle pointing up
  switch (cp) {
    case 0x25BA:
      if (up) return RotateClockwise(*up);
      break;
    case 0x25C4:
      if (up) return RotateClockwise(RotateClockwise(RotateClockwise(*up)));
      break;
    case 0x2310:
      if (auto no = Lookup(fonts, 0x00AC, false)) return Mirror(*no);
      break;
    default: break;
  }
  return std::nullopt;
}

std::array<Bitmap, 256> BitmapFont(const std::vector<ConsoleFont>& fonts, std::vector<int>& missing) {
  std::array<Bitmap, 256> out{};
  for (int code = 0; code < 256; ++code) {
    char32_t cp = cv::Cp437ToUnicode(static_cast<uint8_t>(code));
    if (code == 0 || cp == 0x20) continue;  // blanks
    std::optional<Bitmap> g = Lookup(fonts, cp, false);
    if (!g) g = Derived(fonts, cp);
    if (!g) g = Lookup(fonts, cp, true);
    if (g)
      out[static_cast<size_t>(code)] = *g;
    else
      missing.push_back(code);
  }
  return out;
}

// ---- output ----

std::string Generate(const std::array<Glyph, 256>& strokes, const std::array<std::array<uint8_t, 8>, 256>& bitmaps,
                     const std::string& sources) {
  // The capitals stand where 'H' stands (some others reach a little further, as Q's tail).
  const Glyph& h = strokes[static_cast<uint8_t>('H')];
  if (!h.present) Fail("the stroked font has no 'H'");
  Box capitals = InkBox(h);
  Box all;
  for (int c = 32; c < 127; ++c)
    for (const auto& p : strokes[static_cast<size_t>(c)].points) all.Add(p);
  std::ostringstream o;
  o << "// Generated by tools/fontgen from " << sources << "; do not edit.\n";
  o << "#include \"platform/characters/fonts.h\"\n\nnamespace cv {\n\n";
  o << "const int StrokedCapTop = " << capitals.minY << ";\n";
  o << "const int StrokedBaseline = " << capitals.maxY << ";\n";
  o << "const int StrokedBottom = " << all.maxY << ";\n\n";
  o << "const std::array<std::array<uint8_t, 8>, 256> BitmapFont8x8 = {{\n";
  for (int c = 0; c < 256; ++c) {
    o << "    {{";
    for (int r = 0; r < 8; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", bitmaps[static_cast<size_t>(c)][static_cast<size_t>(r)]);
      o << (r ? ", " : "") << hex;
    }
    o << "}},  // " << c << "\n";
  }
  o << "}};\n\n";
  std::vector<Point> points;
  o << "const std::array<StrokedGlyph, 256> StrokedGlyphs = {{\n";
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = strokes[static_cast<size_t>(c)];
    o << "    {" << (g.present ? "true" : "false") << ", " << g.left << ", " << g.right << ", " << points.size() << ", "
      << g.points.size() << "},  // " << c << "\n";
    points.insert(points.end(), g.points.begin(), g.points.end());
  }
  o << "}};\n\n";
  o << "const StrokePoint StrokedPoints[] = {\n";
  for (size_t i = 0; i < points.size(); ++i) {
    o << (i % 10 == 0 ? "    " : " ") << "{" << points[i].x << ", " << points[i].y << "},";
    if (i % 10 == 9 || i + 1 == points.size()) o << "\n";
  }
  if (points.empty()) o << "    {0, 0},\n";
  o << "};\n";
  o << "const size_t StrokedPointCount = " << points.size() << ";\n\n}  // namespace cv\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: fontgen OUT.cpp STROKES.jhf BITMAP.psf[.gz] [MORE.psf[.gz] ...]");
  std::string jhfPath = argv[2];
  std::vector<Glyph> ascii = ParseJhf(ReadGzipOrPlain(jhfPath), jhfPath);
  if (ascii.size() < 95) Fail(jhfPath + ": fewer than 95 glyphs");
  auto strokes = StrokedFont(ascii);
  for (const auto& g : strokes)
    for (const auto& p : g.points)
      if (p.x != PenUp && (p.x < -100 || p.x > 100 || p.y < -100 || p.y > 100))
        Fail(jhfPath + ": coordinate out of range");

  std::vector<ConsoleFont> fonts;
  std::string sources = jhfPath.substr(jhfPath.find_last_of('/') + 1);
  for (int i = 3; i < argc; ++i) {
    std::string path = argv[i];
    bool hex = path.size() > 4 && path.compare(path.size() - 4, 4, ".hex") == 0;
    fonts.push_back(hex ? ParseHex(ReadGzipOrPlain(path), path) : ParsePsf(ReadGzipOrPlain(path), path));
    sources += ", " + path.substr(path.find_last_of('/') + 1);
  }
  std::vector<int> missing;
  auto bitmaps = BitmapFont(fonts, missing);
  for (int code : missing) std::fprintf(stderr, "fontgen: no 8x8 glyph for code %d, left blank\n", code);

  std::string text = Generate(strokes, bitmaps, sources);
  std::string tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) Fail("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), argv[1]) != 0) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
