// Loading the screen index, the help block and the settings file; reloading; the exit path.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "control/control.h"
#include "support/control_files.h"
#include "support/expect_error.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;
using test::RunErrorOf;
namespace tf = testfiles;

// The layout LoadResources reads: a comment line, the five curve colours, another comment line,
// then the background and the drawing colour.
const std::string GoodSettings = "Cores das curvas\r\n9 12 10 13 11\r\nFundo e desenho\r\n0 15\r\n";

// 162 words with just a few set, at both ends of the table. The zeros in between stand for screens
// that do not exist.
std::vector<int16_t> SampleDirectory() {
  std::vector<int16_t> words(162, 0);
  words[0] = 1;
  words[1] = 5;
  words[2] = 300;
  words[3] = 32767;
  words[161] = 7;
  return words;
}

// Writes the three resource files by hand: a screen file of its directory only, a patterned
// help block and the settings text.
void WriteResources(Harness& h, const std::string& settings = GoodSettings) {
  h.WriteFile("CURVADOR.SCR", tf::ScreenDirectoryFile(SampleDirectory()));
  h.WriteFile("CURVADOR.HLP", tf::PatternedHelpFile());
  h.WriteFile("CURVADOR.CFG", settings);
}

int OpenDescriptors() {
  int n = 0;
  // Reads the descriptor list of the process from /proc, so this works on Linux only. The open
  // folder iterator may count itself, but it does so in every call, and the tests compare only two
  // such counts.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(ControlResources, ScreenIndexIsHeldOneLowerThanStored) {
  Harness h("", false);
  WriteResources(h);
  LoadResources(h.program());
  const auto& dir = h.program().forms.ScreenDirectory;
  // Each stored word comes back one lower: 1 gives 0, 300 gives 299, and the largest value 32767
  // gives 32766.
  EXPECT_EQ(dir[0], 0);
  EXPECT_EQ(dir[1], 4);
  EXPECT_EQ(dir[2], 299);
  EXPECT_EQ(dir[3], 32766);
  EXPECT_EQ(dir[4], -1);  // screens that do not exist are decremented too
  EXPECT_EQ(dir[161], 6);
}

TEST(ControlResources, HelpBlockIsHeldUnchanged) {
  Harness h("", false);
  WriteResources(h);
  LoadResources(h.program());
  std::string expected = tf::PatternedHelpFile();
  const auto& block = h.program().forms.HelpDirectory;
  // The sizes must agree before the loop, which uses one index for both blocks.
  ASSERT_EQ(block.size(), expected.size());
  for (size_t k = 0; k < block.size(); ++k) ASSERT_EQ(block[k], static_cast<uint8_t>(expected[k])) << "byte " << k;
}

TEST(ControlResources, SettingsBorderAndFirmName) {
  Harness h("", false);
  WriteResources(h);
  Program& p = h.program();
  LoadResources(p);
  // This array starts at 0 and the colour tables at 1, hence the `i - 1` below.
  const int16_t curves[] = {9, 12, 10, 13, 11};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(p.settings.ConfiguredCurveColour[i], curves[i - 1]) << i;
    EXPECT_EQ(p.settings.CurveColour[i], curves[i - 1]) << i;
  }
  EXPECT_EQ(p.settings.BackgroundColour, 0);
  EXPECT_EQ(p.settings.DrawingColour, 15);
  EXPECT_EQ(p.display.BorderColour, 1);
  EXPECT_EQ(h.platform().video.border, 1);
  EXPECT_EQ(p.forms.FirmName.str(), " SULENERGIA");
}

TEST(ControlResources, FiveColoursOverTwoLinesPushTheScreenColoursOneLineDown) {
  Harness h("", false);
  // The rest of the line of the fifth colour is skipped, and the line after it is the comment.
  WriteResources(h, "Cores\r\n1 2 3\r\n4 5 resto\r\ncomentario\r\n6 7 resto\r\n0 0\r\n");
  Program& p = h.program();
  LoadResources(p);
  // The five numbers are read across line ends: 1 2 3 from one line, 4 5 from the next.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.settings.CurveColour[i], i);
  // 6 and 7 come from the fifth line. Reading the screen colours from the fixed fourth line would
  // meet the word "comentario" instead.
  EXPECT_EQ(p.settings.BackgroundColour, 6);
  EXPECT_EQ(p.settings.DrawingColour, 7);
}

TEST(ControlResources, ReloadTakesEditedSettingsAndRestoresTheCopy) {
  Harness h("", false);
  WriteResources(h);
  Program& p = h.program();
  LoadResources(p);
  // Changes only the working copy. The second load must overwrite it with the 2 of the new file,
  // and not keep the 4.
  p.settings.CurveColour[2] = 4;  // the copy may be changed while the program runs
  h.WriteFile("CURVADOR.CFG", "x\r\n1 2 3 4 5\r\ny\r\n8 14\r\n");
  LoadResources(p);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.settings.CurveColour[i], i);
  EXPECT_EQ(p.settings.BackgroundColour, 8);
  EXPECT_EQ(p.settings.DrawingColour, 14);
}

TEST(ControlResources, TwentyReloadsKeepOneHandlePerFile) {
  Harness h("", false);
  WriteResources(h);
  // The first load opens the files that stay open, so the count is taken after it. If a reload did
  // not close the old handles, each of the twenty would add to the count.
  LoadResources(h.program());
  int before = OpenDescriptors();
  for (int k = 0; k < 20; ++k) LoadResources(h.program());
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(h.program().forms.ScreenFile.IsOpen());
  EXPECT_TRUE(h.program().forms.HelpFile.IsOpen());
}

// One way to spoil the resource files, with the error code and the file name that the stop must
// report.
struct LoadFailure {
  const char* name;
  std::function<void(Harness&)> spoil;
  int code;
  const char* file;
};

class ControlResourcesFailure : public ::testing::TestWithParam<LoadFailure> {};

// While it lives, the installed copies of the resource files are looked for in a folder that
// does not exist, so that a file the test folder lacks is found nowhere.
class NoInstalledCopies {
 public:
  explicit NoInstalledCopies(const std::filesystem::path& missing) {
    // The old value is copied before setenv, since the pointer from getenv may no longer be valid
    // after the variable is changed.
    if (const char* old = std::getenv("CURVADOR_SHARE")) old_ = old;
    setenv("CURVADOR_SHARE", missing.c_str(), 1);
  }
  // Puts the environment back for the tests that follow in the same process.
  ~NoInstalledCopies() {
    if (old_)
      setenv("CURVADOR_SHARE", old_->c_str(), 1);
    else
      unsetenv("CURVADOR_SHARE");
  }

 private:
  // Empty when the variable was not set at all, which differs from set to an empty text: the first
  // is removed again, the second restored.
  std::optional<std::string> old_;
};

TEST_P(ControlResourcesFailure, StopsWithTheErrorNamingTheFile) {
  const LoadFailure& c = GetParam();
  Harness h("", false);
  // Needs a name, because it must live until the load has run; an unnamed object would restore the
  // variable at once.
  NoInstalledCopies none(h.dir() / "no installed copies");
  WriteResources(h);
  // Runs after the good files are written, so each case differs from a working set in exactly one
  // file.
  c.spoil(h);
  auto stop = RunErrorOf([&] { LoadResources(h.program()); });
  // Must be an ASSERT, as the lines below look into the error and there is none if the load
  // succeeded.
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, c.code);
  EXPECT_NE(stop->detail.find(c.file), std::string::npos) << stop->detail;
}

void Remove(Harness& h, const char* name) { std::filesystem::remove(h.dir() / name); }

// Code 2 stands for a file that is not found, 100 for one that ends too early, 106 for text that
// is not a number and 201 for a number that does not fit: 40000 is above 32767, the largest 16-bit
// signed value. The short screen file has 323 bytes, one less than the 324 that 162 words take.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlResourcesFailure,
    ::testing::Values(
        LoadFailure{"MissingScreenFile", [](Harness& h) { Remove(h, "CURVADOR.SCR"); }, 2, "CURVADOR.SCR"},
        LoadFailure{"MissingHelpFile", [](Harness& h) { Remove(h, "CURVADOR.HLP"); }, 2, "CURVADOR.HLP"},
        LoadFailure{"MissingSettingsFile", [](Harness& h) { Remove(h, "CURVADOR.CFG"); }, 2, "CURVADOR.CFG"},
        LoadFailure{"ShortScreenFile", [](Harness& h) { h.WriteFile("CURVADOR.SCR", std::string(323, '\1')); }, 100,
                    "CURVADOR.SCR"},
        LoadFailure{"ShortHelpFile", [](Harness& h) { h.WriteFile("CURVADOR.HLP", std::string(2319, 'a')); }, 100,
                    "CURVADOR.HLP"},
        LoadFailure{"BadColourNumber",
                    [](Harness& h) { h.WriteFile("CURVADOR.CFG", "c\r\n1 2 x3 4 5\r\nc\r\n0 15\r\n"); }, 106,
                    "CURVADOR.CFG"},
        LoadFailure{"ColourOutside16Bits",
                    [](Harness& h) { h.WriteFile("CURVADOR.CFG", "c\r\n1 2 3 4 5\r\nc\r\n40000 15\r\n"); }, 201,
                    "CURVADOR.CFG"},
        LoadFailure{"ThreeLinesOnly", [](Harness& h) { h.WriteFile("CURVADOR.CFG", "c\r\n1 2 3 4 5\r\nc\r\n"); }, 100,
                    "CURVADOR.CFG"}),
    testfiles::CaseName<LoadFailure>);

// The exit path.

TEST(ControlExit, EndProgramErasesTheWrittenWorkFileAndLeavesAGreyScreen) {
  Harness h("", false);
  WriteResources(h);
  Program& p = h.program();
  LoadResources(p);
  // The work file is created and closed again, so only the flag set below tells the exit to erase
  // it.
  p.files.WorkFile.Create("CURVADOR.WRK", 6144);
  p.files.WorkFile.Close();
  p.files.EraseWorkFileAtExit = true;
  h.WriteFile("DADOS.CVD", std::string(6144, '\0'));
  p.files.DataFile.Open("DADOS.CVD", 6144);
  p.files.DataFileOpen = true;
  // A visible character in another colour and a hidden cursor, so that the checks below prove the
  // exit cleared the screen and did not find it blank.
  h.platform().video.at(3, 7) = Cell{'X', 0x1F};
  h.platform().video.cursorVisible = false;

  // EndProgram leaves by throwing ProgramExit. If it returned, the code would stay -1 and the
  // check would fail.
  int code = -1;
  try {
    EndProgram(p);
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(h.FileExists("CURVADOR.WRK"));
  EXPECT_TRUE(h.FileExists("DADOS.CVD"));
  EXPECT_FALSE(p.files.DataFile.IsOpen());
  EXPECT_FALSE(p.forms.ScreenFile.IsOpen());
  EXPECT_EQ(p.display.BorderColour, 0);
  EXPECT_EQ(h.platform().video.border, 0);
  EXPECT_TRUE(h.platform().video.cursorVisible);
  for (const Cell& cell : h.platform().video.cells) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x07);
  }
}

TEST(ControlExit, EndProgramKeepsAWorkFileThatThisRunDidNotWrite) {
  Harness h("", false);
  WriteResources(h);
  Program& p = h.program();
  LoadResources(p);
  h.WriteFile("CURVADOR.WRK", std::string(6144, '\0'));
  // Unlike the test above, nothing sets EraseWorkFileAtExit, so a work file that merely lies in
  // the folder must survive the exit.
  EXPECT_THROW(EndProgram(p), ProgramExit);
  EXPECT_TRUE(h.FileExists("CURVADOR.WRK"));
}

}  // namespace
}  // namespace cv
