#pragma once
// The geometry of the chart sheet, named once: the border, the plot frame, the titles, the axes
// with their ticks, values and letters, the end letters and the legend, on the graphics screen
// (pixels, rows counted down from the top) and on the plotter (plotter units, y counted up from
// the bottom edge). Tick i runs from 1 to AxisTicks along an axis, vertical axis j from 1 to 5
// right to left.

namespace cv {

inline constexpr int AxisTicks = 11;

namespace screen_sheet {

// Rows of the layout are multiples of the row factor, the screen's lines over BaseLines: 1 on
// 200-, 348- and 350-line screens, 2 on 400- and 480-line screens.
inline constexpr int BaseLines = 200;

// The border runs round the whole screen; its right edge is this column on every screen width.
inline constexpr int Right = 639;

// The plot frame. Its top and bottom are FrameTopRows and FrameBottomRows times the row factor,
// the bottom HighResFrameExtra lower on every screen but the 200-line one.
inline constexpr int FrameLeft = 155;
inline constexpr int FrameRight = 595;
inline constexpr int FrameWidth = FrameRight - FrameLeft;
inline constexpr int FrameTopRows = 21;
inline constexpr int FrameBottomRows = 150;
inline constexpr int HighResFrameExtra = 90;

// The two titles in the 8x8 font; their rows times the row factor.
inline constexpr int TitleLeft = 154;
inline constexpr int TitleRows[2] = {8, 16};
inline constexpr int LowResTitleRows[2] = {4, 12};

// Horizontal axis: the ticks stand below the frame's bottom edge, each value starts left of its
// tick and below the frame.
inline constexpr int HorizontalTickStep = FrameWidth / (AxisTicks - 1);
inline constexpr int TickLength = 2;
inline constexpr int HorizontalValueLeft = 18;
inline constexpr int HorizontalValueBelow = 4;

// Vertical axes, left of the frame, each with its ticks to the left; a value is written upwards
// from ValueAbove rows above its tick, the axis's letter beside its tick.
inline constexpr int FirstAxisX = 125;
inline constexpr int AxisStep = 25;
inline constexpr int ValueLeft = 13;
inline constexpr int ValueAbove = 20;
inline constexpr int AxisLetterLeft = 12;
inline constexpr int AxisLetterAbove = 8;
inline constexpr int LowResAxisLetterAbove = 6;

// End letters: right of and above a curve's last point, in a square cell that is searched for
// other curves and moved right in steps, never past the border.
inline constexpr int EndLetterRight = 3;
inline constexpr int EndLetterAbove = 8;
inline constexpr int LowResEndLetterAbove = 5;
inline constexpr int EndLetterCell = 12;
inline constexpr int LowResEndLetterCell = 8;
inline constexpr int EndLetterStep = 8;

// The legend below the frame: one line per curve, its lead, letter, dash and name side by side.
inline constexpr int LegendLeadX = 150;
inline constexpr int LegendLetterX = 154;
inline constexpr int LegendDashX = 160;
inline constexpr int LegendNameX = 190;
inline constexpr int LegendTop = 412;
inline constexpr int LegendStep = 13;
inline constexpr int LowResLegendTop = 164;
inline constexpr int LowResLegendStep = 7;

}  // namespace screen_sheet

namespace plot_sheet {

// The sheet's border from the origin, and where the pen waits before the sheet is drawn.
inline constexpr long Right = 11040;
inline constexpr long Top = 7200;
inline constexpr long StartX = 0;
inline constexpr long StartY = 7721;

// The title block in the lower left corner with the firm's name.
inline constexpr long TitleBlockRight = 1047;
inline constexpr long TitleBlockTop = 245;
inline constexpr long FirmNameX = 100;
inline constexpr long FirmNameY = 40;

// The plot frame.
inline constexpr long FrameLeft = 2665;
inline constexpr long FrameRight = 10265;
inline constexpr long FrameBottom = 1370;
inline constexpr long FrameTop = 6350;
inline constexpr long FrameWidth = FrameRight - FrameLeft;
inline constexpr long FrameHeight = FrameTop - FrameBottom;

// The two titles above the frame.
inline constexpr long TitleLeft = 2672;
inline constexpr long TitleY[2] = {6800, 6550};

// Horizontal axis: a value starts left of its tick, below the frame.
inline constexpr long HorizontalTickStep = FrameWidth / (AxisTicks - 1);
inline constexpr long HorizontalValueLeft = 200;
inline constexpr long HorizontalValueY = 1120;

// Vertical axes: ticks from the top of the frame down; a value is written upwards from
// ValueBelow under its tick, the axis's letter beside its tick.
inline constexpr long FirstAxisX = 2400;
inline constexpr long AxisStep = 430;
inline constexpr long VerticalTickStep = FrameHeight / (AxisTicks - 1);
inline constexpr long ValueLeft = 150;
inline constexpr long ValueBelow = 360;
inline constexpr long AxisLetterLeft = 200;
inline constexpr long AxisLetterBelow = 80;

// End letters: right of and below a curve's last point, moved right by as many steps as the
// letter moved on the screen, and held so that its cell ends on the sheet's right edge.
inline constexpr long EndLetterRight = 50;
inline constexpr long EndLetterBelow = 80;
inline constexpr long EndLetterStep = 120;
inline constexpr long EndLetterCell = 90;

// The legend below the frame: the lead, letter and dash of each line, then its name.
inline constexpr long LegendLeadX = 2560;
inline constexpr long LegendNameX = 3010;
inline constexpr long LegendTop = 750;
inline constexpr long LegendStep = 180;

}  // namespace plot_sheet

}  // namespace cv
