// The whole program, headless, on the sample folder (the resource files, DADOS.CVD, DADOS.TXT,
// the demo's BOMBAS and TROCADOR files), from a fuzzed key stream and fuzzed data files:
//
//   <key script text> NUL <bytes of FUZZ.CVD> [ "\n=TXT=\n" <bytes of FUZZ.TXT> ]
//
// The key script is read as the headless front-end reads it; one that does not parse is no
// input. Slashes are left out of it, so that every file the program opens or writes lies in the
// folder. A hang is a loop that sounds more than 1000 tones without waiting for a key (the loop
// guard), or one that waits for nothing at all (libFuzzer's -timeout).
#include <algorithm>

#include "control/control.h"
#include "fuzz_support.h"

using namespace cv;
using namespace cv::fuzz;

namespace {
constexpr std::string_view TextMarker = "\n=TXT=\n";
constexpr size_t MaxKeys = 4000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string script(input.substr(0, nul));
  script.erase(std::remove(script.begin(), script.end(), '/'), script.end());
  auto keys = ScriptKeys(script);
  if (!keys || keys->size() > MaxKeys) return -1;

  KeepSampleFiles();
  WorkFolder& folder = WorkFolder::Get();
  auto in = folder.Enter();
  if (nul != std::string_view::npos) {
    std::string_view files = input.substr(nul + 1);
    size_t marker = files.find(TextMarker);
    folder.Write("FUZZ.CVD", files.substr(0, marker));
    if (marker != std::string_view::npos) folder.Write("FUZZ.TXT", files.substr(marker + TextMarker.size()));
  }
  Outcome outcome;
  {
    Session s(std::move(*keys));
    outcome = Checked([&] { RunProgram(s.program()); });
  }
  // A normal end and a run-time error erase the work file and leave no replacement behind.
  const bool normalEnd = outcome.ending == Ending::ProgramExit && outcome.code == 0;
  if (normalEnd || outcome.ending == Ending::RunTimeError)
    for (const std::string& name : folder.Entries())
      if (name == "CURVADOR.WRK" || name.find(".tmp-") != std::string::npos)
        Finding(std::string(normalEnd ? "the program ended normally" : "a run-time error") + " left " + name +
                " behind");
  return 0;
}
