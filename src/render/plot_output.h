#pragma once
// What all chart drawing shares: the screen layout's row factor, the HP-GL channel and its
// number texts, and the colours taken from CURVADOR.CFG.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/program.h"

namespace cv {

// Screen rows of the layout are multiples of this: 1 on 200-, 348- and 350-line screens,
// 2 on 400- and 480-line screens.
inline constexpr int BaseScreenLines = 200;
int RowFactor(const Program& p);

// The right edge of the sheet: the screen's border column, and the plotter's sheet border.
inline constexpr int ScreenSheetRight = 639;
inline constexpr long PlotSheetRight = 11040;

// The label terminator set in the plotter header ("DT" + ETX).
inline constexpr char LabelTerminator = 3;

// An integer right-aligned in `width` columns inside a string of `capacity` characters: a width
// above the capacity shrinks to it, and a longer number keeps only its first digits.
std::string PlotNumber(long value, int width, int capacity);
// PlotXText := value in 5 characters; PlotYText := value in 4 characters. Both return the text.
std::string_view SetPlotX(Program& p, long x);
std::string_view SetPlotY(Program& p, long y);

// An extended value rounded to the nearest single; what rounds beyond the single range is an
// infinity.
float RoundToSingle(long double v);

// A scale value with 2 decimals right-aligned in `width` columns, cut to `width` characters
// (FormatFixedCut: a whole part too long for them is written with an exponent).
std::string ScaleText(long double value, int width);

// "LB", the text unchanged, then the terminator.
std::string LabelCommand(std::string_view text);

// Writes one group of commands to the plotter and flushes it.
void PlotWrite(Program& p, std::string_view group);

// "IN;DF;DT" ETX ";PS4;SP" pen ";PUPA0,7721;", once at the start of every plot.
void WritePlotterHeader(Program& p);

// The curve number of curve ordinal k of the page being drawn: its letter's code - 64.
int CurveNumber(const Program& p, int k);
// Curves 1..10 have a scale, a name and a work-file record; any other number has none.
inline bool CurveHasData(int n) { return n >= 1 && n <= 10; }

// Drawing colours from CURVADOR.CFG; a negative colour is out of range (run-time error 201).
void SetScreenColour(Program& p, int16_t colour, std::string_view what);
void SetScreenBackground(Program& p, int16_t colour);

}  // namespace cv
