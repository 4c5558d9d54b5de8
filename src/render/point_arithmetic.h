#pragma once
// Where a curve's point goes: its column in the plot frame, its row below the frame's top, and
// its plot x and y. Each is defined by extended-precision arithmetic, quotients rounded to
// single precision where the charts always rounded them; the program gets the same results in
// double precision or in integers, and works a point out in extended precision only where
// double precision could round otherwise (a quotient within a few units in its last place of a
// whole number, or of a value halfway between two singles).

namespace cv {

// The farthest columns a point may take, so that its plot x still fits the five characters of
// PlotXText: 2665 + Trunc(5632 * 7600 / 440) is 99945, and 2665 + Trunc(-733 * 7600 / 440) is
// -9996.
inline constexpr long MaxColumn = 5632;
inline constexpr long MinColumn = -733;

// An extended value rounded to the nearest single; what rounds beyond the single range is an
// infinity.
float RoundToSingle(long double v);

// RoundToSingle(n * (a - b) / d) of the extended values: n a whole number below 2^24, a, b and
// d finite singles, d not zero.
float SingleQuotient(long n, float a, float b, float d);

// The column of x in the frame: Trunc((x - from) * 440 / (to - from)), the quotient held between
// MinColumn and MaxColumn first. x, from and to are finite, from and to differ.
long FrameColumn(float x, float from, float to);

// The row below the top of a frame `frameHeight` rows high: frameHeight - Trunc(frameHeight *
// (y - low) / range), the quotient rounded to single precision and held in the 16-bit range
// first, so that rows far outside the frame stay outside it on the same side. frameHeight when
// range is 0. y, low and range are finite.
long RowOffset(float y, float low, float range, long frameHeight);

// The plot x of a screen column: the column scaled from the screen's frame width to the plot's.
long PlotX(long column);

// The plot y of a value on the scale from low over range: 1370 + Trunc(y * 4980 / range) -
// Trunc(low * 4980 / range), each quotient rounded to single precision first; the frame's
// bottom when range is 0. y, low and range are finite. Only points inside the frame write
// theirs, and those lie within a few rounding steps of it; the plot y of a point far outside is
// held inside the 16-bit range.
long PlotY(float y, float low, float range);

}  // namespace cv
