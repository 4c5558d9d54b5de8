// The text-file conversion of a fuzzed DADOS.TXT, run in-process through its form: automatic
// mode over an existing NOVO.CVD, then manual mode (columns 2 and 1) over what the first one
// wrote. Besides the judge's rules: a conversion that stops leaves NOVO.CVD as it was
// and no temporary file; one that ends writes a file whose every chart the chart job reads
// without a run-time error.
#include "control/control.h"
#include "control/conversion_form.h"
#include "fuzz_support.h"

using namespace cv;
using namespace cv::fuzz;

namespace {

constexpr const char* Text = "DADOS.TXT";
constexpr const char* Data = "NOVO.CVD";

void CheckNoTemporaryLeft(WorkFolder& folder) {
  for (const std::string& name : folder.Entries())
    if (name.find(".tmp-") != std::string::npos) Finding("the conversion left " + name + " behind");
}

// One conversion with the form's keys; returns whether it ended normally.
bool Convert(const std::string& keys) {
  WorkFolder& folder = WorkFolder::Get();
  const std::string before = folder.Read(Data);
  Outcome outcome;
  {
    Session s(*ScriptKeys(keys));
    outcome = Checked(
        [&] {
          LoadResources(s.program());
          ConvertTextFile(s.program());
        },
        Text);
  }
  CheckNoTemporaryLeft(folder);
  if (outcome.ending == Ending::Returned) return true;
  if (folder.Read(Data) != before) Finding("a conversion that stopped changed " + std::string(Data));
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WorkFolder& folder = WorkFolder::Get();
  static bool once = [&] {
    folder.Keep(Data, SampleCurveFile());
    return true;
  }();
  (void)once;
  auto in = folder.Enter();
  folder.Write(Text, std::string_view(reinterpret_cast<const char*>(data), size));
  // The keys after each conversion take away its notices (the file kept as NOVO.CVD.BAK, names
  // changed, rows left out: as many as there are) and then end the form; those left over are
  // never read.
  const std::string notices = "<ESC><ESC><ESC>";
  if (!Convert(std::string(Text) + "<DOWN>" + Data + "<DOWN>S<ENTER><ESC>" + notices)) return 0;
  ExpectReadsBack(Data, "the conversion");
  if (!Convert(std::string(Text) + "<DOWN>" + Data + "<DOWN>N3<DOWN>2<DOWN>1<ENTER><ESC><ESC>" + notices)) return 0;
  ExpectReadsBack(Data, "the conversion");
  return 0;
}
