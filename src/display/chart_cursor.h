#pragma once
// The preview's cursor: a vertical line on one of the chart's points inside the plot frame,
// read off every curve of the page shown. The front-end draws it over the graphics screen
// (Frontend::ShowOverlay), so hardcopies and plots never hold it.

#include <cstdint>
#include <vector>

#include "platform/machine/preview_cursor.h"

namespace cv {

struct Preview;

class ChartCursor {
 public:
  // The cursor of `preview`: the front-end shows it, the page it reads is the preview's.
  explicit ChartCursor(const Preview& preview) : v_(preview) {}

  // Home, End, Left, Right, Ctrl-Left, Ctrl-Right and the window's pointer.
  static bool IsCursorKey(uint8_t key);
  // Home and End put the cursor on the first and last point in the frame, Right and Left on the
  // next and previous one, Ctrl-Right and Ctrl-Left a tenth of them on (Right, Ctrl-Right and
  // Home show a cursor not yet shown on the first point, the others on the last), the pointer
  // on the point nearest its column. A move shows the cursor and its readout; a key that leaves
  // it where it is shows nothing new.
  void Move(uint8_t key);
  // A page was drawn: a cursor shown stands on the same point over the new page's curves.
  void PageShown();
  // The graphics screen is about to close.
  void Hide();

  // What the front-end is given for the cursor on chart point `point` of the page drawn.
  PreviewCursor At(int point);
  // The chart's points that stand in the frame, in the chart's order.
  std::vector<int> FramePoints() const;

 private:
  const Preview& v_;
  int point_ = 0;  // the chart point the cursor stands on; 0 while it is not shown
  bool valuesRead_ = false;
  std::vector<std::vector<float>> values_;  // each page curve's values, read from the work file

  void ReadPageValues();
  int FrameColumnOf(int point) const;
  int NearestPoint(const std::vector<int>& points, int column) const;
};

}  // namespace cv
