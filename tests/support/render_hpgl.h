#pragma once
// The sections of an HP-GL plot, written out command by command for the expectations of the
// tests: variable positions in 5 and 4 characters, constants as literals.

#include <string>
#include <vector>

#include "support/render_fixture.h"

namespace cv::rendertest {

// "PA" with x in 5 and y in 4 characters, as variable positions are written.
inline std::string PA(long x, long y) { return "PA" + Padded(x, 5) + "," + Padded(y, 4); }
inline std::string LB(const std::string& text) { return "LB" + text + Etx(); }

inline std::string Header(char pen) { return "IN;DF;DT" + Etx() + ";PS4;SP" + pen + ";PUPA0,7721;"; }

inline std::string SheetFrame(char pen) {
  return std::string("SP") + pen + ";" + "VS15;PUPA0,7200;" + "PDPA11040,7200,11040,0,0,0,0,7200;PU;" +
         "PA0,245;PD1047,245,1047,0;PU;" + "SI.15,.40;" + "PUPA100,40;" + LB("SULENERGIA") + ";PU;" + "LT;" +
         "PA10265,6350;" + "PDPA10265,1370,2665,1370,2665,6350,10265,6350;PU;VS20;";
}

inline std::string Titles(const std::string& t1, const std::string& t2) {
  return "SI.23,.38;PUPA2672,6800;" + LB(t1) + ";PU;" + "PUPA2672,6550;" + LB(t2) + ";PU;";
}

inline std::string HorizontalAxis(const std::vector<std::string>& labels) {
  std::string s = "SI.15,.28;PA2665,1370;TL0,1;";
  for (size_t i = 0; i < labels.size(); ++i) {
    long x = 2665 + 760 * static_cast<long>(i);
    s += PA(x, 1370) + ";XT;PU;" + PA(x - 200, 1120) + ";" + LB(labels[i]) + ";PU;";
  }
  return s;
}

// One vertical axis: top, the 11 ticks with the four intermediate values and the letter, bottom.
// `values` holds the labels of ticks 1, 3, 5, 7, 9 and 11.
inline std::string VerticalAxis(long ax, char letter, const std::vector<std::string>& values) {
  std::string s = "VS10;" + PA(ax, 6350) + ";PDPA" + Padded(ax, 5) + ",1370;PU;VS20;" + "DI0,1;";
  s += PA(ax - 150, 5990) + ";" + LB(values[0]) + ";PU;";
  for (int i = 1; i <= 11; ++i) {
    long y = 6350 - 498 * (i - 1);
    s += PA(ax, y) + ";YT;PU;";
    if (i == 3 || i == 5 || i == 7 || i == 9) {
      if (i == 7) s += "SI.11,.28;";
      s += PA(ax - 150, y - 360) + ";DI0,1;" + LB(values[static_cast<size_t>((i - 1) / 2)]) + ";PU;";
    } else if (i == 6) {
      s += "SI.15,.40;" + PA(ax - 200, y - 80) + ";DI1,0;" + LB(std::string(1, letter)) + ";";
    }
  }
  s += PA(ax - 150, 1010) + ";DI0,1;" + LB(values[5]) + ";PU;";
  return s;
}

inline std::string EndLetter(char letter, long x, long y) {
  return "PU;DI1,0;SI.15,.40;PUPA" + Padded(x, 5) + "," + Padded(y, 4) + ";" + LB(std::string(1, letter)) + ";PUPA0," +
         Padded(y, 4) + ";";
}

struct LegendLine {
  char letter;
  std::string name;
};
inline std::string Legend(char pen, const std::vector<LegendLine>& lines) {
  std::string s = std::string("SP") + pen + ";DI1,0;SI.15,.25;";
  long y = 750;
  for (const auto& l : lines) {
    s += PA(2560, y) + ";" + LB(std::string(" ") + l.letter + " - ") + ";PU;";
    s += "PA3010," + Padded(y, 4) + ";" + LB(l.name) + ";PU;";
    y -= 180;
  }
  return s + "PUPA0,0;SP0;";
}

inline std::string Name55(const std::string& s) { return s + std::string(55 - s.size(), ' '); }

}  // namespace cv::rendertest
