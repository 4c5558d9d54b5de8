// Curve data files: the chart directory, the chart headers and the ordinate records of a fuzzed
// DADOS.CVD, read through the calls the options form and the chart cycle make for every chart
// (ChartJob). Besides the judge's rules: the job never changes the file's size, and writes no
// record but the directory and the headers the directory names.
#include <cstring>
#include <set>

#include "control/control.h"
#include "curvedata/record.h"
#include "fuzz_support.h"

using namespace cv;
using namespace cv::fuzz;

namespace {

constexpr const char* Name = "DADOS.CVD";

// Record 0 and the header records it names: what F7 may write.
std::set<size_t> WritableRecords(const std::string& file) {
  std::set<size_t> records{0};
  if (file.size() < CurveRecordSize) return records;
  CurveRecord directory;
  std::memcpy(directory.data(), file.data(), CurveRecordSize);
  for (int n = 1; n <= ChartsPerFile; ++n) {
    int16_t first = ChartDirectory{directory}.firstRecord(n);
    if (first >= 1) records.insert(static_cast<size_t>(first));
  }
  return records;
}

void CheckOnlyHeadersWritten(const std::string& before, const std::string& after) {
  if (after.size() != before.size())
    Finding("the chart job changed the size of " + std::string(Name) + " from " + std::to_string(before.size()) +
            " to " + std::to_string(after.size()));
  std::set<size_t> writable = WritableRecords(before);
  for (size_t at = 0; at < before.size(); at += CurveRecordSize) {
    size_t record = at / CurveRecordSize;
    if (writable.count(record)) continue;
    if (before.compare(at, CurveRecordSize, after, at, CurveRecordSize) != 0)
      Finding("the chart job wrote record " + std::to_string(record) + ", which is no header");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WorkFolder& folder = WorkFolder::Get();
  auto in = folder.Enter();
  const std::string before(reinterpret_cast<const char*>(data), size);
  folder.Write(Name, before);
  {
    Session s;
    Checked(
        [&] {
          LoadResources(s.program());
          ChartJob(s, Name);
        },
        Name);
  }
  CheckOnlyHeadersWritten(before, folder.Read(Name));
  return 0;
}
