#pragma once
// The virtual pen plotter: an HP-GL plotter with a carousel of eight pens. It takes one plot's
// stream as the program sends it and draws it as vector paths on the sheet the stream names;
// Finish hands the sheet to a PageSink.
//
// What it does with the stream:
// - IN and DF set the defaults (label terminator ETX, character size SR .75,1.5, direction 1,0,
//   solid lines, ticks TL .5,.5, absolute plotting); IN also raises the pen.
// - PS0 chooses the A3 sheet, PS4 the A4 sheet (both landscape); other sizes are ignored.
// - SP n takes pen n (0 puts the pen away: nothing is drawn until another pen is taken).
// - PU and PD raise and lower the pen and move through their points; PA and PR move through
//   theirs, absolute or relative, in the pen's state. A pen lowered and raised on the spot
//   leaves a dot.
// - LT n,l draws line type n (0 dots at the points, 1 to 6 dash patterns) in patterns of l % of
//   the diagonal from P1 to P2 (4 % unless given); LT alone draws solid lines.
// - SI w,h gives the character width and cap height in centimetres, SR in % of P2 - P1; DI and
//   DR the direction of labels; LB draws its text up to the terminator that DT sets (DT alone
//   ETX) in the stroked face: each character in a cell of 1.5 widths, from the pen position
//   as the lower left corner; CR, LF and BS move as on a plotter.
// - TL tp,tn sets the tick lengths in % of P2 - P1; XT draws a vertical tick (up tp, down tn),
//   YT a horizontal one (right tp, left tn), at the pen position.
// - VS and every other command are read with their parameters and change nothing; bytes that
//   are no command are skipped. Coordinates are held to a million units either way, and the
//   drawing stops growing at MaxPlotPoints points.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "devices/document.h"

namespace cv {

inline constexpr double PlotterUnitsPerMillimetre = 40;
inline constexpr size_t MaxPlotPoints = size_t{1} << 20;  // a chart has a few thousand

// A sheet size of the plotter: the paper (landscape) and the plotting area on it, centred, in
// plotter units from 0,0 at its lower left; P1 and P2 as IN sets them.
struct PlotterSheetSize {
  double paperWidth, paperHeight;  // millimetres
  int limitX, limitY;
  int p1x, p1y, p2x, p2y;
};
extern const PlotterSheetSize PlotterA4;
extern const PlotterSheetSize PlotterA3;

// The carousel: pen n (1 to 8) draws in colour n; pen numbers above 8 take the stall n mod 8.
// Every pen draws 0.3 mm wide.
struct PenColour {
  double red, green, blue;
  const char* name;
};
extern const PenColour PenColours[8];
inline constexpr double PenWidthMillimetres = 0.3;
const PenColour& PenColourOf(int pen);

struct PlotterOptions {
  // IN on a sheet that has a drawing begins a new sheet: a file of several plots, one after
  // the other, gives a page for each.
  bool sheetPerInitialise = false;
};

// The value of a number of the stream, its text a sign or not and digits with a point or not, as
// strtod reads it (the common short ones without it).
double PlotterNumber(std::string_view text);

// The plotter's step nearest to `v` (plotter units), halves away from zero, as lround gives it;
// held to a billion units either way.
int32_t PlotterStep(double v);

class VirtualPlotter {
 public:
  // `pages` takes every finished sheet; it must outlive the plotter.
  explicit VirtualPlotter(PageSink& pages, PlotterOptions options = {});
  ~VirtualPlotter();

  void Write(const uint8_t* bytes, size_t count);
  void Write(std::string_view bytes) { Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }
  // The end of the plot: a sheet with a drawing goes to the sink, then the sink finishes.
  void Finish();

  int sheetsPlotted() const;

 private:
  struct Interpreter;
  std::unique_ptr<Interpreter> in_;
};

}  // namespace cv
