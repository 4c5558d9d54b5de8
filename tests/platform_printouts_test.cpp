// Where a numbered printer target puts each printout: the program says where a printout begins
// and ends, and bytes written outside one go with the next.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/platform.h"
#include "platform/system/run_error.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using testfiles::PrintTo;

// Plays scripted steps on the printer of a Platform and compares the files left in a temporary
// folder with the expected ones. The steps become calls of BeginPrintout, EndPrintout and Write
// between OpenPrinter and ClosePrinter, and the printer collects the bytes into numbered files.
// This front end gives the Platform something to be built with and takes no part in the printing.
class QuietFrontend : public Frontend {
 public:
  // Throws rather than returning, so a test that came to wait for a key would end instead of
  // hanging.
  void WaitForKey(Platform&) override { throw ProgramExit{254}; }
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

// A step on the printer: B begins a printout, E ends it, anything else is written.
struct PrintoutCase {
  const char* name;
  std::vector<std::string> steps;
  // Maps each file name to its full contents. The maps are compared whole, so a file too many
  // fails a case just as a missing one does.
  std::map<std::string, std::string> files;  // after the printer is closed
};

class PlatformPrintouts : public ::testing::TestWithParam<PrintoutCase> {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

TEST_P(PlatformPrintouts, EachPrintoutIsAFileOfItsOwn) {
  const PrintoutCase& c = GetParam();
  PortTargets targets;
  // The number of the printout fills the %03d, counting from 1: the first goes to prn-001.prn.
  targets.lpt1 = "prn-%03d.prn";
  Platform p(std::make_unique<QuietFrontend>(), targets, VideoAdapter::Vga);
  p.OpenPrinter();
  for (const std::string& step : c.steps) {
    if (step == "B")
      p.printer().BeginPrintout();
    else if (step == "E")
      p.printer().EndPrintout();
    else
      p.printer().Write(step);
  }
  // Must come before the folder is read, because a printout still open is written only here: after
  // "reset", "B", "line" the close completes the file with "resetline".
  p.ClosePrinter();
  std::map<std::string, std::string> files;
  for (const std::string& name : test::FolderEntries(dir.path())) files[name] = test::ReadBytes(name);
  EXPECT_EQ(files, c.files);
}

// A file is made only for a printout that was begun; loose bytes with no later begin are dropped
// at the close. A second begin without an end continues the same printout, so the last case gives
// one file, not two.
INSTANTIATE_TEST_SUITE_P(Cases, PlatformPrintouts,
                         ::testing::Values(PrintoutCase{"NothingPrinted", {}, {}},
                                           PrintoutCase{"OnePrintout", {"B", "page", "E"}, {{"prn-001.prn", "page"}}},
                                           PrintoutCase{"TwoPrintouts",
                                                        {"B", "one", "E", "B", "two", "E"},
                                                        {{"prn-001.prn", "one"}, {"prn-002.prn", "two"}}},
                                           PrintoutCase{"BytesBetweenGoWithTheNext",
                                                        {"B", "one", "E", "reset", "B", "two", "E"},
                                                        {{"prn-001.prn", "one"}, {"prn-002.prn", "resettwo"}}},
                                           PrintoutCase{"BytesAfterTheLastMakeNoPrintout",
                                                        {"B", "one", "E", "reset", "reset"},
                                                        {{"prn-001.prn", "one"}}},
                                           PrintoutCase{"BytesAloneMakeNoPrintout", {"reset"}, {}},
                                           PrintoutCase{"APrintoutNotEndedIsWrittenAtTheClose",
                                                        {"B", "one", "E", "reset", "B", "line"},
                                                        {{"prn-001.prn", "one"}, {"prn-002.prn", "resetline"}}},
                                           PrintoutCase{"ABegunPrintoutTakesWhatCameBefore",
                                                        {"reset", "B", "line", "more", "B", "page", "E"},
                                                        {{"prn-001.prn", "resetlinemorepage"}}}),
                         testfiles::CaseName<PrintoutCase>);

}  // namespace
}  // namespace cv
