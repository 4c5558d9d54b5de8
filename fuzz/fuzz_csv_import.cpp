// The data tool's import of a fuzzed table (CSV, TSV, columns or the conversion's own format,
// as `curvador-data import` tells them apart) into a curve data file, which runs the program's
// conversion on it. Besides the judge's rules: a refused table is a DataError naming it, which
// leaves no curve data file and no working folder behind; an imported file reads back through
// the chart job without a run-time error.
#include <string>
#include <vector>

#include "datatool/common.h"
#include "datatool/tool.h"
#include "fuzz_support.h"

using namespace cv;
using namespace cv::fuzz;

namespace {
constexpr const char* TableName = "TABELA.CSV";
constexpr const char* DataName = "IMPORT.CVD";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WorkFolder& folder = WorkFolder::Get();
  auto in = folder.Enter();
  folder.Write(TableName, std::string_view(reinterpret_cast<const char*>(data), size));
  bool imported = false;
  try {
    imported = datatool::RunImport({"--force", "--truncate", "--resources", folder.path(), TableName, DataName}) ==
               datatool::ExitOk;
  } catch (const datatool::DataError& e) {
    if (std::string(e.what()).find(TableName) == std::string::npos)
      Finding(std::string("import: the message does not name ") + TableName + ": " + e.what());
  } catch (const std::exception& e) {
    Finding(std::string("import: exception: ") + e.what());
  }
  for (const std::string& name : folder.Entries())
    if (name.find(".curvador-data-") != std::string::npos || (!imported && name == DataName))
      Finding("a refused import left " + name + " behind");
  if (!imported) return 0;
  ExpectReadsBack(DataName, "the import");
  return 0;
}
