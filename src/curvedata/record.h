#pragma once
// The 6144-byte record of curve data files and the work file: 1536 four-byte cells.

#include <array>
#include <cstdint>

namespace cv {

constexpr int CurveRecordSize = 6144;
constexpr int CellsPerRecord = 1536;

struct CurveRecord {
  std::array<uint8_t, CurveRecordSize> bytes{};
  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
};

}  // namespace cv
