#pragma once
// value: each curve's value at an x, read off the chart by a straight line between the two
// points either side of it.

#include <optional>
#include <vector>

namespace cv::datatool {

// The value at `at` of the curve through the points (x[i], y[i]), taken in the points' order:
// the first point whose x is `at` gives its y, the first two points in a row whose x values lie
// either side of `at` the straight line between them (worked out in double precision), whichever
// comes first. The x values need not increase. A point whose x or y is not finite is left out
// as the preview leaves it out: no line goes to or from it. Nothing where no point or pair of
// points reaches `at`: beyond the ends of the data, or in a gap left by such a point.
std::optional<double> ValueAt(const std::vector<float>& x, const std::vector<float>& y, double at);

}  // namespace cv::datatool
