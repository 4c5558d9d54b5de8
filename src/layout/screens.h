#pragma once
// The screens of CURVADOR.SCR and the windows of CURVADOR.HLP the program uses: each screen's
// number, its items (in focus order, 1..) and the value slots behind them, and the help window
// of each item. resources/screens/ and resources/help.txt lay them out.

#include <cstdint>

namespace cv {

// ---- Screen 0: the options form -----------------------------------------------------------------
inline constexpr uint8_t OptionsScreenNumber = 0;
// The pen of curve i (1..5) of a page is item 3 + i, text 2 + i; chart list slot n (1..20) is
// item 9 + n, integer 1 + n.
struct OptionsItem {
  enum : int { DataFile = 1, Chart = 2, Port = 3, Batch = 9, XFrom = 30, XTo = 31 };
  static constexpr int Pen(int curve) { return 3 + curve; }
  static constexpr int ListSlot(int slot) { return 9 + slot; }
};
struct OptionsText {
  enum : int { DataFile = 1, Port = 2, Batch = 8, XFrom = 9, XTo = 10 };
  static constexpr int Pen(int curve) { return 2 + curve; }
};
struct OptionsInteger {
  enum : int { Chart = 1 };
  static constexpr int ListSlot(int slot) { return 1 + slot; }
};

// ---- Screen 1: the chart form -------------------------------------------------------------------
// Curve i (1..10) has its low scale at item 3i (text 2i + 1), its high scale at item 3i + 1
// (text 2i + 2) and its label at item 3i + 2 (label i). Letter k (1..5) of preview page 1 is
// item 32 + k (text 22 + k), of page 2 item 37 + k (text 27 + k).
inline constexpr uint8_t ChartScreenNumber = 1;
struct ChartItem {
  enum : int { Title1 = 1, Title2 = 2 };
  static constexpr int Low(int curve) { return 3 * curve; }
  static constexpr int High(int curve) { return 3 * curve + 1; }
  static constexpr int Label(int curve) { return 3 * curve + 2; }
  static constexpr int Letter(int page, int k) { return 27 + 5 * page + k; }
};
struct ChartText {
  enum : int { Title1 = 1, Title2 = 2 };
  static constexpr int Low(int curve) { return 2 * curve + 1; }
  static constexpr int High(int curve) { return 2 * curve + 2; }
  static constexpr int Letter(int page, int k) { return 17 + 5 * page + k; }
};

// ---- Screen 2: the title screen -----------------------------------------------------------------
inline constexpr uint8_t TitleScreenNumber = 2;
// Items 1..7 colour the banner.
struct TitleItem {
  enum : int { DocumentCode = 8 };
};
struct TitleLabel {
  enum : int { DocumentCode = 1 };
};

// ---- Screen 3: the conversion form --------------------------------------------------------------
inline constexpr uint8_t ConversionScreenNumber = 3;
// The column of curve a (1..10) is item 4 + a, integer 1 + a.
struct ConversionItem {
  enum : int { TextFile = 1, DataFile = 2, Mode = 3, Chart = 4 };
  static constexpr int Column(int curve) { return 4 + curve; }
};
struct ConversionText {
  enum : int { TextFile = 1, DataFile = 2, Mode = 3 };
};
struct ConversionInteger {
  enum : int { Chart = 1 };
  static constexpr int Column(int curve) { return 1 + curve; }
};

// ---- The help windows of the items --------------------------------------------------------------
struct HelpWindow {
  enum : uint8_t {
    FileName = 1,     // options item 1, conversion items 1 and 2
    PageLetters = 2,  // chart form letters
    ScaleValues = 3,  // chart form scales
    ChartNumber = 4,  // options item 2 and the chart list
    PlotterPort = 5,
    Pens = 6,
    BatchMode = 7,
    ConversionMode = 8,
    ConversionChart = 9,
    Columns = 10,
  };
};

}  // namespace cv
