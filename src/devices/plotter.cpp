// The virtual HP-GL pen plotter: the command stream read byte by byte into pen strokes, and the
// sheet drawn from them.
#include "devices/plotter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "devices/plot_sheet.h"
#include "platform/characters/fonts.h"

namespace cv {

const PlotterSheetSize PlotterA4{297, 210, 11040, 7721, 603, 521, 10603, 7721};
const PlotterSheetSize PlotterA3{420, 297, 16158, 11040, 170, 602, 15370, 10602};

const PenColour PenColours[8] = {
    {0.00, 0.00, 0.00, "black"},     {0.85, 0.00, 0.00, "red"},     {0.00, 0.55, 0.00, "green"},
    {0.00, 0.00, 0.85, "blue"},      {0.75, 0.00, 0.75, "magenta"}, {0.95, 0.50, 0.00, "orange"},
    {0.00, 0.60, 0.70, "turquoise"}, {0.55, 0.30, 0.10, "brown"},
};

// Pens below 1 take the first colour, and the numbers wrap after the eighth: pen 9 gives (9 - 1) %
// 8 = 0, black again.
const PenColour& PenColourOf(int pen) { return PenColours[(std::max(pen, 1) - 1) % 8]; }

namespace {

constexpr uint8_t ETX = 3;
constexpr uint8_t ESC = 27;
constexpr double CoordinateLimit = 1e6;
constexpr double SizeLimit = 1e4;  // centimetres or percent of P2 - P1
constexpr size_t MaxNumberText = 32;
constexpr size_t MaxEscapeParameters = 64;
constexpr int MaxParameters = 4;
// The body of a stroked capital is this many font units wide (a digit advances 20 with its
// bearings): a character of width w takes w / BodyUnits per unit across.
constexpr double BodyUnits = 16;

// Packs two letters into one integer so that a command can be a case label. The letters must be
// upper case, as Take passes them.
constexpr int Mnemonic(char a, char b) { return (a << 8) | b; }

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(uint8_t c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// The point a plotter's step reaches nearest to `v`.
PlotPoint Whole(Vec v) { return {PlotterStep(v.x), PlotterStep(v.y)}; }

// The value of a text of at most 15 digits, a point among them or not, with a sign or not, worked
// out exactly (the digits and a power of ten at most 10^15 are exact doubles, and their quotient
// is rounded once, as strtod rounds); nothing for any other text.
std::optional<double> ShortDecimal(std::string_view text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  uint64_t digits = 0;
  int count = 0, places = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      if (point) break;  // strtod stops at a second point
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Leading zeros count too. Fifteen digits stay below 2^53, so the conversion to double loses
      // nothing; a sixteenth sends the text to strtod.
      if (++count > 15) return std::nullopt;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      // Adds 1 for each digit after the point: "-12.50" ends with digits 1250 and places 2, which
      // gives -12.5.
      places += point;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // places never exceeds count, which is at most 15 here, so the index stays within the table.
  const double value = static_cast<double>(digits) / PowersOfTen[places];
  return negative ? -value : value;
}

}  // namespace

int32_t PlotterStep(double v) {
  constexpr double Reach = 1e9;
  // Clamping comes before the conversion so that the result fits an int32_t, even after rounding.
  v = std::clamp(v, -Reach, Reach);
  // NaN passes through clamp because its comparisons are false, and it must not reach the integer
  // cast below, which is undefined for it.
  if (!(std::fabs(v) <= Reach)) return static_cast<int32_t>(std::lround(v));  // not a number
  // The fraction v - trunc(v) is exact, and its half rounds away from zero, as lround does.
  auto whole = static_cast<long long>(v);
  // For -2.7 the cast gives -2 and the rest is -0.7, so the step becomes -3.
  const double rest = v - static_cast<double>(whole);
  if (rest >= 0.5)
    ++whole;
  else if (rest <= -0.5)
    --whole;
  return static_cast<int32_t>(whole);
}

double PlotterNumber(std::string_view text) {
  if (const std::optional<double> v = ShortDecimal(text)) return *v;
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  return std::strtod(std::string(text).c_str(), nullptr);
}

// A state machine fed one byte at a time by Take. Digits collect in `number`; FinishNumber passes
// the value to Parameter, which moves the pen at once for coordinate commands and otherwise stores
// it for EndCommand. The strokes gather here until FeedOut hands them over as a page.
struct VirtualPlotter::Interpreter {
  enum class State { Idle, Mnemonic, Parameters, Label, Terminator, SkipText, Escape, EscapeCode, EscapeParameters };

  PageSink& pages;
  PlotterOptions options;
  int sheets = 0;

  PlotterSheetSize sheet = PlotterA4;
  std::vector<PenStroke> strokes;
  // Points of all strokes on the current sheet, counted against MaxPlotPoints.
  size_t points = 0;
  // True while the last stroke may still grow. Whatever changes the pen or line type must clear
  // it, since a stroke keeps the attributes it began with.
  bool openStroke = false;

  // Plotter state.
  Vec pen;          // the pen's position
  Vec returnPoint;  // where CR in a label goes back to
  bool penDown = false;
  int penNumber = 0;
  bool relative = false;
  int lineType = -1;
  double patternPercent = 4;
  Vec charSize;  // width, cap height in plotter units
  // Kept at unit length, because label offsets are multiplied by it directly.
  Vec direction{1, 0};
  double tickPlus = 0.5, tickMinus = 0.5;
  uint8_t terminator = ETX;

  // Reading the stream.
  State state = State::Idle;
  char first = 0;
  int command = 0;
  // The number being read: its text (at most MaxNumberText characters) and whether it has a digit.
  char number[MaxNumberText] = {};
  size_t numberLength = 0;
  bool numberHasDigit = false;
  // Old values stay behind when a command begins; only the first parameterCount entries belong to
  // the current one.
  double parameters[MaxParameters] = {};
  int parameterCount = 0;
  // An x is waiting for its y. An x left without one is dropped when the next command begins.
  bool haveX = false;
  double pendingX = 0;
  size_t escapeLength = 0;

  Interpreter(PageSink& p, PlotterOptions o) : pages(p), options(o) { Initialise(); }

  // ---- drawing ----

  Vec Span() const { return {static_cast<double>(sheet.p2x - sheet.p1x), static_cast<double>(sheet.p2y - sheet.p1y)}; }

  void EndStroke() { openStroke = false; }

  bool Room() const { return points < MaxPlotPoints; }

  // Begins a stroke of the current pen at `at`.
  void BeginStroke(Vec at, int type) {
    // With no pen taken or no room left, openStroke stays as it was, so callers test it before
    // adding points.
    if (penNumber <= 0 || !Room()) return;
    const Vec span = Span();
    const double diagonal = std::hypot(span.x, span.y);
    // On the A4 sheet P1 to P2 spans 10000 by 7200 units, a diagonal of about 12322, so the
    // default 4 % gives a pattern of about 493 units.
    strokes.push_back({penNumber, type, patternPercent / 100 * diagonal, {Whole(at)}});
    ++points;
    openStroke = true;
  }

  void LineTo(Vec to) {
    if (!openStroke) BeginStroke(pen, lineType);
    // The stroke may have failed to open, or its first point may have used up the last room.
    if (!openStroke || !Room()) return;
    strokes.back().points.push_back(Whole(to));
    ++points;
  }

  // A solid line of the current pen from a to b, apart from any line being drawn.
  void Segment(Vec a, Vec b) {
    // Closing the stroke before and after keeps a tick out of the pen's own line, which resumes in
    // a new stroke from the pen position.
    EndStroke();
    BeginStroke(a, -1);
    if (openStroke && Room()) {
      strokes.back().points.push_back(Whole(b));
      ++points;
    }
    EndStroke();
  }

  static double Held(double v) { return std::clamp(v, -CoordinateLimit, CoordinateLimit); }
  static Vec Held(Vec v) { return {Held(v.x), Held(v.y)}; }

  void MoveTo(double x, double y) {
    const Vec to = Held(relative ? pen + Vec{x, y} : Vec{x, y});
    // LineTo must run before `pen` changes, because a stroke it opens starts at the old position.
    if (penDown && penNumber > 0) LineTo(to);
    pen = to;
    returnPoint = pen;
  }

  void Lower() {
    // A repeated PD keeps the open stroke going. Otherwise a stroke of one point begins here,
    // which is the dot if the pen does not move.
    if (!penDown || !openStroke) {
      EndStroke();
      BeginStroke(pen, lineType);
    }
    penDown = true;
  }

  void Raise() {
    penDown = false;
    EndStroke();
  }

  // Draws whether the pen is up or down, and leaves its position alone. With the default 0.5 % on
  // A4, a vertical tick reaches 36 units each way.
  void Tick(bool vertical) {
    const Vec span = Span();
    if (vertical)
      Segment(pen + Vec{0, tickPlus / 100 * span.y}, pen - Vec{0, tickMinus / 100 * span.y});
    else
      Segment(pen + Vec{tickPlus / 100 * span.x, 0}, pen - Vec{tickMinus / 100 * span.x, 0});
  }

  // ---- labels ----

  Vec Up() const { return {-direction.y, direction.x}; }

  void LabelCharacter(uint8_t c) {
    const double cell = 1.5 * charSize.x;
    switch (c) {
      case '\r': pen = returnPoint; return;
      case '\n': {
        // A line feed is two cap heights against the up direction. The return point moves as well,
        // so that a later CR lands at the start of the new line.
        const Vec down = -2 * charSize.y * Up();
        pen = Held(pen + down);
        returnPoint = Held(returnPoint + down);
        return;
      }
      case '\b': pen = Held(pen - cell * direction); return;
      default: break;
    }
    // The remaining control characters draw nothing and take no cell.
    if (c < 32) return;
    const StrokedGlyph& g = StrokedGlyphs[c];
    // A character without a glyph, or with no pen taken, still advances by a cell below.
    if (g.present && penNumber > 0 && static_cast<size_t>(g.first) + g.count <= StrokedPointCount) {
      const double centre = (g.left + g.right) / 2.0;
      const double sx = charSize.x / BodyUnits;
      const double sy = charSize.y / (StrokedBaseline - StrokedCapTop);
      const Vec up = Up();
      bool down = false;
      for (size_t i = g.first; i < static_cast<size_t>(g.first) + g.count; ++i) {
        const StrokePoint& pt = StrokedPoints[i];
        if (pt.x == PenUpMark) {
          down = false;
          continue;
        }
        // Centres the glyph on the character width, half a width from the pen; the other half
        // width of the cell is the gap to the next character.
        const double u = charSize.x / 2 + (pt.x - centre) * sx;
        // Font rows grow downwards, so the difference from the baseline turns them up: the cap top
        // comes out at exactly charSize.y.
        const double v = (StrokedBaseline - pt.y) * sy;
        const Vec at = pen + u * direction + v * up;
        if (down) {
          LineTo(at);
        } else {
          EndStroke();
          // Letters are solid whatever LT has set.
          BeginStroke(at, -1);
          down = true;
        }
      }
      EndStroke();
    }
    pen = Held(pen + cell * direction);
  }

  // ---- commands ----

  void Defaults() {
    terminator = ETX;
    // The character size depends on P1 and P2, so `sheet` must be set before this runs. On A4 it
    // comes to 75 by 108 units.
    const Vec span = Span();
    charSize = {0.75 / 100 * span.x, 1.5 / 100 * span.y};
    direction = {1, 0};
    lineType = -1;
    patternPercent = 4;
    tickPlus = tickMinus = 0.5;
    relative = false;
    EndStroke();
  }

  void Initialise() {
    // The pen number, its position and the sheet size stay as they are.
    Defaults();
    penDown = false;
  }

  bool Inked() const { return !strokes.empty(); }

  void FeedOut() {
    // The last stroke is about to be moved away, so no later point may be added to it.
    EndStroke();
    if (!Inked()) return;
    auto drawing = std::make_shared<const PlotSheet>(PlotSheet{sheet, std::move(strokes)});
    // A moved-from vector has no guaranteed contents; clearing it makes Inked false for the new
    // sheet.
    strokes.clear();
    points = 0;
    ++sheets;
    pages.AddPage(PageOfPlotSheet(std::move(drawing)));
  }

  static bool IsCoordinateCommand(int c) {
    return c == Mnemonic('P', 'A') || c == Mnemonic('P', 'R') || c == Mnemonic('P', 'U') || c == Mnemonic('P', 'D');
  }

  void BeginCommand(char a, char b) {
    command = Mnemonic(a, b);
    // PU, PD, PA and PR take effect below, before their points arrive, so each point is already
    // handled in the new pen state and mode.
    ClearNumber();
    parameterCount = 0;
    haveX = false;
    state = State::Parameters;
    switch (command) {
      case Mnemonic('L', 'B'):
        EndStroke();
        // CR returns to where this label began.
        returnPoint = pen;
        state = State::Label;
        return;
      case Mnemonic('D', 'T'): state = State::Terminator; return;
      // These carry text up to the label terminator, and its letters must not be read as commands.
      case Mnemonic('B', 'L'):
      case Mnemonic('W', 'D'): state = State::SkipText; return;
      case Mnemonic('P', 'U'): Raise(); return;
      case Mnemonic('P', 'D'): Lower(); return;
      case Mnemonic('P', 'A'): relative = false; return;
      case Mnemonic('P', 'R'): relative = true; return;
      default: return;
    }
  }

  void Parameter(double v) {
    // Coordinates are used in pairs as they come, so a list can be any length: PA100,200,300,400
    // moves to 100,200 and then to 300,400.
    if (IsCoordinateCommand(command)) {
      if (!haveX) {
        pendingX = v;
        haveX = true;
      } else {
        MoveTo(pendingX, v);
        haveX = false;
      }
      return;
    }
    if (parameterCount < MaxParameters) parameters[parameterCount++] = v;
  }

  void ClearNumber() {
    numberLength = 0;
    numberHasDigit = false;
  }

  void AddToNumber(uint8_t c) {
    // Characters past the limit are dropped, so an overlong number keeps only its beginning.
    if (numberLength == MaxNumberText) return;
    number[numberLength++] = static_cast<char>(c);
    numberHasDigit = numberHasDigit || (c >= '0' && c <= '9');
  }

  void FinishNumber() {
    // A lone sign or point yields no parameter, and neither does an empty place: "10,,20" gives
    // two values, not three.
    if (numberHasDigit) Parameter(PlotterNumber(std::string_view(number, numberLength)));
    ClearNumber();
  }

  double Size(int i) const { return std::clamp(parameters[i], -SizeLimit, SizeLimit); }

  void EndCommand() {
    const double* p = parameters;
    const int n = parameterCount;
    switch (command) {
      case Mnemonic('I', 'N'):
        // The finished drawing must leave before the state is reset. Without the option, IN keeps
        // what is drawn.
        if (options.sheetPerInitialise) FeedOut();
        Initialise();
        return;
      case Mnemonic('D', 'F'): Defaults(); return;
      case Mnemonic('P', 'S'):
        if (n >= 1 && (p[0] == 0 || p[0] == 4)) {
          sheet = p[0] == 0 ? PlotterA3 : PlotterA4;
          // The defaults include sizes worked out from P1 and P2, which have just changed.
          Defaults();
        }
        return;
      case Mnemonic('S', 'P'):
        EndStroke();
        // The clamp keeps the cast in range. SP alone or a negative number puts the pen away, and
        // 2.7 takes pen 2.
        penNumber = n >= 1 ? static_cast<int>(std::clamp(p[0], 0.0, 1e6)) : 0;
        return;
      case Mnemonic('L', 'T'):
        EndStroke();
        lineType = -1;
        if (n >= 1) {
          // The sign is ignored and the fraction cut: -3 gives type 3. Types above 6 leave the
          // line solid.
          const int type = static_cast<int>(std::fabs(std::clamp(p[0], -100.0, 100.0)));
          if (type <= 6) lineType = type;
          // A length outside the range leaves the previous one in force, as does LT without a
          // second number.
          if (n >= 2 && p[1] > 0 && p[1] <= 100) patternPercent = p[1];
        }
        return;
      case Mnemonic('S', 'I'):
        // SI0.2,0.3 gives 80 by 120 units. A single number changes nothing.
        if (n >= 2)
          charSize = {Size(0) * 10 * PlotterUnitsPerMillimetre, Size(1) * 10 * PlotterUnitsPerMillimetre};
        else if (n == 0)
          charSize = {0.75 / 100 * Span().x, 1.5 / 100 * Span().y};
        return;
      case Mnemonic('S', 'R'):
        if (n >= 2)
          charSize = {Size(0) / 100 * Span().x, Size(1) / 100 * Span().y};
        else if (n == 0)
          charSize = {0.75 / 100 * Span().x, 1.5 / 100 * Span().y};
        return;
      case Mnemonic('D', 'I'):
      case Mnemonic('D', 'R'): {
        Vec d{1, 0};
        if (n >= 2) {
          d = {Size(0), Size(1)};
          // DR is relative to the P1 to P2 span: DR1,1 on A4 becomes 10000,7200, a direction of
          // about 0.81,0.58.
          if (command == Mnemonic('D', 'R')) d = {d.x * Span().x, d.y * Span().y};
        }
        const double length = std::hypot(d.x, d.y);
        // A direction of zero length cannot be normalised, so the former one stays.
        if (length > 0) direction = {d.x / length, d.y / length};
        return;
      }
      case Mnemonic('T', 'L'):
        tickPlus = n >= 1 ? std::clamp(p[0], -100.0, 100.0) : 0.5;
        // With one number the second half of the tick vanishes; with none both are 0.5.
        tickMinus = n >= 2 ? std::clamp(p[1], -100.0, 100.0) : n == 1 ? 0 : 0.5;
        return;
      case Mnemonic('X', 'T'): Tick(true); return;
      case Mnemonic('Y', 'T'): Tick(false); return;
      default: return;  // PU, PD, PA, PR moved as their points came; VS and the rest change nothing
    }
  }

  // Where a byte ends one item and may begin the next, the state goes to Idle and the byte is
  // taken again. Idle never passes a byte on, so this goes one call deep.
  void Take(uint8_t c) {
    switch (state) {
      case State::Idle:
        if (IsLetter(c)) {
          first = Upper(c);
          state = State::Mnemonic;
        } else if (c == ESC) {
          state = State::Escape;
        }
        return;
      case State::Mnemonic:
        if (IsLetter(c)) {
          BeginCommand(first, Upper(c));
        } else {
          // A single letter is no command and is dropped, but the byte after it may matter, such
          // as an ESC.
          state = State::Idle;
          Take(c);
        }
        return;
      case State::Parameters:
        if ((c >= '0' && c <= '9') || c == '.') {
          AddToNumber(c);
        } else if (c == '+' || c == '-') {
          // A sign also separates numbers: "10-5" is 10 and then -5.
          FinishNumber();
          AddToNumber(c);
        } else if (c == ';' || IsLetter(c) || c == ESC) {
          // The last number must be delivered before the command ends, or its final coordinate or
          // parameter would be lost.
          FinishNumber();
          EndCommand();
          state = State::Idle;
          // A letter or ESC ends the command and starts the next, so PU100,200PD works without a
          // semicolon.
          if (c != ';') Take(c);
        } else {
          FinishNumber();  // a comma, a blank or anything else separates numbers
        }
        return;
      case State::Label:
        if (c == terminator)
          state = State::Idle;
        else
          LabelCharacter(c);
        return;
      case State::Terminator:
        if (c == ';') {
          terminator = ETX;
          state = State::Idle;
        } else if (c == 0 || c == '\n' || c == ESC) {
          // DT cut short by one of these bytes leaves the terminator unchanged.
          state = State::Idle;
          Take(c);
        } else {
          terminator = c;
          state = State::Parameters;  // the ";" after it ends DT
        }
        return;
      case State::SkipText:
        if (c == terminator) state = State::Idle;
        return;
      case State::Escape:
        state = c == '.' ? State::EscapeCode : State::Idle;
        if (c != '.') Take(c);
        return;
      case State::EscapeCode:
        escapeLength = 0;
        state = State::EscapeParameters;
        return;
      case State::EscapeParameters:
        // ESC "." and a letter, with numbers up to ":" where the command has any.
        if (c == ':') {
          state = State::Idle;
          return;
        }
        // The counter moves only on parameter bytes. The 64th gives up the sequence, so a missing
        // ":" cannot swallow digits without end.
        if (((c >= '0' && c <= '9') || c == ';' || c == ',' || c == ' ') && ++escapeLength < MaxEscapeParameters)
          return;
        state = State::Idle;
        // A command without numbers has no ":", so this byte already belongs to what follows.
        Take(c);
        return;
    }
  }
};

VirtualPlotter::VirtualPlotter(PageSink& pages, PlotterOptions options)
    : in_(std::make_unique<Interpreter>(pages, options)) {}

VirtualPlotter::~VirtualPlotter() = default;

void VirtualPlotter::Write(const uint8_t* bytes, size_t count) {
  // The reading state lives in the interpreter, so a command, number or label may be split between
  // calls.
  for (size_t i = 0; i < count; ++i) in_->Take(bytes[i]);
}

void VirtualPlotter::Finish() {
  // A last command without ";" is still waiting here: the y of a closing PA100,200 would otherwise
  // never be plotted. Label characters are drawn as they arrive and need no such step.
  if (in_->state == Interpreter::State::Parameters) {
    in_->FinishNumber();
    in_->EndCommand();
    in_->state = Interpreter::State::Idle;
  }
  // The last sheet has to reach the sink before the sink is told to finish.
  in_->FeedOut();
  in_->pages.Finish();
}

// Counts the sheets handed to the sink; a sheet without strokes is not among them.
int VirtualPlotter::sheetsPlotted() const { return in_->sheets; }

}  // namespace cv
