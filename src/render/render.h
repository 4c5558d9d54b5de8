#pragma once
// Drawing one page of a chart on the graphics screen ('T') or as HP-GL on the plotter ('P').

#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace cv {

inline constexpr char ScreenDevice = 'T';
inline constexpr char PlotterDevice = 'P';

void SelectChartPage(Program& p, int page, int& otherPage, uint8_t& switchKey);
void DrawChart(Program& p, char device);
void PlotChart(Program& p);

void DrawSheetFrame(Program& p, char device);
void DrawAxes(Program& p, char device);
void DrawLegend(Program& p, char device);

}  // namespace cv
