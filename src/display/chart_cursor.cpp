// The preview's cursor: where it stands, what it reads off the page's curves, and the picture
// of it that the front-end draws over the graphics screen.
#include "display/chart_cursor.h"
#include "display/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "layout/records.h"
#include "platform/machine/keys.h"
#include "platform/values/numbers.h"
#include "render/point_arithmetic.h"
#include "render/render.h"
#include "render/sheet_layout.h"

namespace cv {
namespace {

// The cursor's line: the first of these colours that is neither the background nor the
// drawing colour of the frame and axes, so that it stands out also on the frame's edges.
constexpr std::array<uint8_t, 3> LineColours = {15, 14, 11};

// The readout's values have the decimals of the scale texts on the axes.
constexpr int ReadoutDecimals = 2;

std::string ReadoutValue(float v) { return std::isfinite(v) ? FormatFixed(v, 0, ReadoutDecimals) : "-"; }

}  // namespace

bool ChartCursor::IsCursorKey(uint8_t key) {
  switch (key) {
    case keys::Home:
    case keys::End:
    case keys::Left:
    case keys::Right:
    case keys::CtrlLeft:
    case keys::CtrlRight:
    case keys::Pointer: return true;
    default: return false;
  }
}

std::vector<int> ChartCursor::FramePoints() const {
  std::vector<int> points;
  const float from = v_.page.xFrom, to = v_.page.xTo;
  if (!std::isfinite(from) || !std::isfinite(to) || from == to) return points;
  const int count = std::clamp<int>(v_.chart.ChartPointCount, 0, CellsPerRecord);
  for (int i = 1; i <= count; ++i) {
    const float x = v_.chart.XValues[i];
    if (std::isfinite(x) && from <= x && x <= to) points.push_back(i);
  }
  return points;
}

int ChartCursor::FrameColumnOf(int point) const {
  return static_cast<int>(FrameColumn(v_.chart.XValues[point], v_.page.xFrom, v_.page.xTo)) + screen_sheet::FrameLeft;
}

int ChartCursor::NearestPoint(const std::vector<int>& points, int column) const {
  int best = points.front();
  long bestDistance = std::labs(static_cast<long>(FrameColumnOf(best)) - column);
  for (int point : points) {
    const long distance = std::labs(static_cast<long>(FrameColumnOf(point)) - column);
    if (distance < bestDistance) best = point, bestDistance = distance;
  }
  return best;
}

void ChartCursor::Move(uint8_t key) {
  // The pointer's column is taken whatever happens, so that the next move of it is queued.
  const std::optional<int> column = key == keys::Pointer ? v_.platform.keyboard.TakePointer() : std::nullopt;
  const std::vector<int> points = FramePoints();
  if (points.empty()) return;
  const auto last = static_cast<long>(points.size()) - 1;
  const long tenth = std::max<long>(1, static_cast<long>(points.size()) / 10);
  const auto at = std::find(points.begin(), points.end(), point_);
  const bool shown = at != points.end();
  const long index = shown ? at - points.begin() : -1;
  long wanted = index;
  switch (key) {
    case keys::Home: wanted = 0; break;
    case keys::End: wanted = last; break;
    case keys::Right: wanted = shown ? index + 1 : 0; break;
    case keys::Left: wanted = shown ? index - 1 : last; break;
    case keys::CtrlRight: wanted = shown ? index + tenth : 0; break;
    case keys::CtrlLeft: wanted = shown ? index - tenth : last; break;
    case keys::Pointer:
      if (!column) return;  // the character with the pointer's code, typed
      wanted = std::find(points.begin(), points.end(), NearestPoint(points, *column)) - points.begin();
      break;
    default: return;
  }
  wanted = std::clamp(wanted, 0L, last);
  if (shown && wanted == index) return;
  point_ = points[static_cast<size_t>(wanted)];
  v_.platform.frontend().ShowOverlay(v_.platform, At(point_));
}

void ChartCursor::PageShown() {
  valuesRead_ = false;
  if (point_ != 0) v_.platform.frontend().ShowOverlay(v_.platform, At(point_));
}

void ChartCursor::Hide() {
  if (point_ != 0) v_.platform.frontend().ClearOverlay(v_.platform);
}

// The page's curves as the page was drawn: each record from the work file once per page.
void ChartCursor::ReadPageValues() {
  if (valuesRead_) return;
  values_.assign(static_cast<size_t>(std::max<int>(v_.chart.ActiveCount, 0)), {});
  std::array<uint8_t, CurveRecordSize> record{};
  RecordFile& work = v_.page.curves.files.WorkFile;
  work.Open(std::string(WorkFileName), CurveRecordSize, RecordFile::Mode::ReadOnly);
  for (int k = 1; k <= v_.chart.ActiveCount; ++k) {
    const int n = CurveNumber(v_.chart, k);
    if (!CurveHasData(n)) continue;
    work.Seek(n);
    work.Read(record.data());
    std::vector<float>& values = values_[static_cast<size_t>(k - 1)];
    values.resize(CellsPerRecord);
    for (int i = 0; i < CellsPerRecord; ++i) values[static_cast<size_t>(i)] = GetFloat(record.data() + 4 * i);
  }
  work.Close();
  valuesRead_ = true;
}

PreviewCursor ChartCursor::At(int point) {
  ReadPageValues();
  PreviewCursor c;
  c.column = FrameColumnOf(point);
  c.top = v_.render.FrameTop;
  c.bottom = v_.render.FrameBottom;
  const int background = v_.display.HighResScreen() ? v_.settings.BackgroundColour & 0x0F : 0;
  const int drawing = v_.settings.DrawingColour & 0x0F;
  for (uint8_t colour : LineColours)
    if (colour != background && colour != drawing) {
      c.colour = colour;
      break;
    }
  c.readout = "x=" + FormatFixed(v_.chart.XValues[point], 0, ReadoutDecimals);
  const long frameHeight = c.bottom - c.top;
  for (int k = 1; k <= v_.chart.ActiveCount; ++k) {
    const int n = CurveNumber(v_.chart, k);
    if (!CurveHasData(n)) continue;
    const float y = values_[static_cast<size_t>(k - 1)][static_cast<size_t>(point - 1)];
    c.readout += " " + std::string(1, v_.chart.ActiveLetters[k]) + "=" + ReadoutValue(y);
    const float low = v_.chart.ScaleLow[n], high = v_.chart.ScaleHigh[n], range = high - low;
    if (!std::isfinite(y) || !std::isfinite(low) || !std::isfinite(high) || !std::isfinite(range)) continue;
    // A value beyond the scale is marked on the frame's edge, where its curve is drawn.
    const long row = std::clamp<long>(RowOffset(y, low, range, frameHeight) + c.top, c.top, c.bottom);
    const int colour = v_.display.HighResScreen() ? v_.settings.CurveColour[k] : v_.settings.DrawingColour;
    c.marks.push_back(CursorMark{static_cast<int>(row), static_cast<uint8_t>(colour & 0x0F)});
  }
  return c;
}

}  // namespace cv
