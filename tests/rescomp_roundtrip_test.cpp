// rescomp's dumps compile back to the very bytes they were read from, and its command line
// writes, refuses and warns as it should.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rescomp/rescomp.h"

namespace cv::rescomp {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs and high bytes as they are on disk, which the byte comparisons
// below depend on. A path that cannot be opened gives an empty string here, not a failure.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An existing file is overwritten from its start. The stream closes on return, so the bytes are on
// hand for the command that is run next.
void Spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

const fs::path Resources = fs::path(CURVADOR_SOURCE_DIR) / "resources";

// The four sources are joined into one list because CompileScreens takes the screens of a file
// together.
std::vector<ScreenSource> ShippedScreenSources() {
  std::vector<ScreenSource> all;
  for (const char* name : {"0-options.txt", "1-chart.txt", "2-title.txt", "3-conversion.txt"}) {
    auto path = Resources / "screens" / name;
    auto some = ParseScreenSource(Slurp(path), path.string());
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

TEST(RescompRoundTrip, ShippedScreensDumpAndCompileToTheSameBytes) {
  std::string file = CompileScreens(ShippedScreenSources());
  std::vector<std::string> warnings;
  // ReadScreenFile adds its complaints to warnings. An empty list is part of the claim here: the
  // shipped screens must dump with nothing lost or cut.
  std::string source = FormatScreenSource(ReadScreenFile(file, warnings));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(CompileScreens(ParseScreenSource(source, "dump")), file);
  // A second dump is the same text: the dump is a fixed point.
  EXPECT_EQ(FormatScreenSource(ReadScreenFile(CompileScreens(ParseScreenSource(source, "dump")), warnings)), source);
}

TEST(RescompRoundTrip, ShippedHelpDumpsAndCompilesToTheSameBytes) {
  auto path = Resources / "help.txt";
  std::string file = CompileHelp(ParseHelpSource(Slurp(path), path.string()));
  std::vector<std::string> warnings;
  std::string source = FormatHelpSource(ReadHelpFile(file, warnings));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(CompileHelp(ParseHelpSource(source, "dump")), file);
}

TEST(RescompRoundTrip, EveryCodePageCharacterButZeroSurvivesAPicture) {
  ScreenSource s;
  s.number = 9;
  // Each row gets its 80 blanks first, since the assignments below write to existing positions and
  // do not lengthen a row.
  s.picture.fill(std::string(80, ' '));
  s.picture[0].replace(0, 3, "Top");
  // 79 characters go on a row from the second row on, so column 80 stays blank. Byte 79 lands in
  // row index 1, column index 78, byte 80 starts row index 2, and byte 255 ends at row index 4,
  // column index 17. Line feed and carriage return are among them, so the dump has to write them
  // in a form that a source read by lines can carry.
  for (int b = 1; b < 256; ++b)
    s.picture[static_cast<size_t>(1 + (b - 1) / 79)][static_cast<size_t>((b - 1) % 79)] = static_cast<char>(b);
  std::string file = CompileScreens({s});
  std::vector<std::string> warnings;
  EXPECT_EQ(CompileScreens(ParseScreenSource(FormatScreenSource(ReadScreenFile(file, warnings)), "dump")), file);
}

class RescompCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folder. Leftovers under the same name are removed before the folder is made, so a
    // check that a file is absent starts from an empty folder.
    dir = fs::temp_directory_path() / ("rescomp_cli_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the command line in-process; args starts at the subcommand, without a program name. Both
  // streams are emptied first, so out and err hold the output of the latest call alone, and a test
  // must save or check them before it calls again.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunRescomp(args, out, err);
  }
  fs::path dir;
  std::ostringstream out, err;
};

TEST_F(RescompCommandLine, CompilesDumpsAndCompilesBack) {
  const std::string scr = (dir / "A.SCR").string(), again = (dir / "B.SCR").string();
  std::vector<std::string> args{"screens", scr};
  // The screens are named out of numeric order, so the round trip also covers a command line whose
  // order is not that of the screen numbers.
  for (const char* name : {"3-conversion.txt", "0-options.txt", "2-title.txt", "1-chart.txt"})
    args.push_back((Resources / "screens" / name).string());
  ASSERT_EQ(Run(args), 0) << err.str();
  ASSERT_EQ(Run({"dump-screens", scr}), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // The dump has to be saved now: the next Run empties out.
  Spit(dir / "dump.txt", out.str());
  ASSERT_EQ(Run({"screens", again, (dir / "dump.txt").string()}), 0) << err.str();
  EXPECT_EQ(Slurp(scr), Slurp(again));

  const std::string hlp = (dir / "A.HLP").string();
  ASSERT_EQ(Run({"help", hlp, (Resources / "help.txt").string()}), 0) << err.str();
  ASSERT_EQ(Run({"dump-help", hlp}), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("window 10\n"), std::string::npos);
}

TEST_F(RescompCommandLine, RefusedSourceExitsOneNamingScreenAndItemAndWritesNothing) {
  std::string source = "screen 0\npicture\n|Titulo\n";
  // The title row plus these 24 empty rows make the 25 rows of the picture, so the fault the test
  // is after is the one in the items.
  for (int r = 1; r < 25; ++r) source += "|\n";
  // The two items differ in row, column and slot; the expected message singles out the second,
  // counted from 1, for its slot 36.
  source += "items\n 1 3 10 4 c 1 0\n 2 4 10 4 c 36 0\nend\n";
  Spit(dir / "bad.txt", source);
  EXPECT_EQ(Run({"screens", (dir / "OUT.SCR").string(), (dir / "bad.txt").string()}), 1);
  EXPECT_NE(err.str().find("screen 0"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("item 2: slot 36"), std::string::npos) << err.str();
  // The output must not even be created, so a refused source leaves no partial screen file behind.
  EXPECT_FALSE(fs::exists(dir / "OUT.SCR"));
}

TEST_F(RescompCommandLine, MissingFilesAndBadUsage) {
  // Exit code 1 stands for files that cannot be used, 2 for a command line that makes no sense: no
  // subcommand, no source after the output file, or an unknown subcommand.
  EXPECT_EQ(Run({"help", (dir / "X.HLP").string(), (dir / "none.txt").string()}), 1);
  EXPECT_NE(err.str().find("none.txt: cannot be opened"), std::string::npos);
  EXPECT_EQ(Run({"dump-help", (dir / "none.hlp").string()}), 1);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"screens", "ONLY.SCR"}), 2);
  EXPECT_EQ(Run({"compile"}), 2);
  // Run empties err each time, so this looks at the message of the unknown subcommand only.
  EXPECT_NE(err.str().find("usage:"), std::string::npos);
}

TEST_F(RescompCommandLine, ShortFilesAreRefusedWhenDumped) {
  // One byte short of the directory's 4 * 81 = 324 bytes.
  Spit(dir / "short.scr", std::string(323, '\0'));
  EXPECT_EQ(Run({"dump-screens", (dir / "short.scr").string()}), 1);
  EXPECT_NE(err.str().find("shorter than the screen directory"), std::string::npos);
  // One byte short of the help directory's 29 * 80 = 2320 bytes.
  Spit(dir / "short.hlp", std::string(2319, '\0'));
  EXPECT_EQ(Run({"dump-help", (dir / "short.hlp").string()}), 1);
  EXPECT_NE(err.str().find("shorter than the help directory"), std::string::npos);
}

// A screen file no source can describe exactly: its header names 60 items and two text lines
// for row 5 in a file that ends after the first. The dump still prints what it can and says
// why it would not compile back.
TEST_F(RescompCommandLine, DumpOfAForeignScreenFileWarns) {
  // Four directory records, four header records and one text line record make 729 bytes. The
  // second text line would need bytes 729 to 809, which are not there.
  std::string file(4 * 81 + 4 * 81 + 81, '\0');
  file[0] = 5;                                  // screen 0 at record 4 (number 5)
  file[324 + 0] = 60;                           // item count
  file[324 + 302] = 2;                          // two text lines, one in the file
  file.replace(648, 81, std::string(81, 'q'));  // row 'q' = 113: off the screen
  Spit(dir / "odd.scr", file);
  // Warnings do not make the dump fail: it exits 0 and leaves its text on out.
  ASSERT_EQ(Run({"dump-screens", (dir / "odd.scr").string()}), 0);
  const std::string e = err.str();
  EXPECT_NE(e.find("item count 60 cut to 50"), std::string::npos) << e;
  EXPECT_NE(e.find("text line 1 is for row 113, off the screen"), std::string::npos) << e;
  EXPECT_NE(e.find("text line 2 lies past the end of the file"), std::string::npos) << e;
  EXPECT_NE(e.find("does not compile"), std::string::npos) << e;
  // rfind with position 0 can match only at the start, so this checks that the dump begins with
  // the screen's heading and that no warning is mixed in before it.
  EXPECT_EQ(out.str().rfind("screen 0\n", 0), 0u);
}

TEST_F(RescompCommandLine, DumpOfAHelpFileWithAPagePastItsEndWarns) {
  // Just the 29 directory records, with no page behind them. A page at record 40 would start at
  // byte 3200, beyond the 2320 bytes here.
  std::string file(29 * 80, '\0');
  file[0] = 40;   // window 1's page at record 40, past the end
  file[200] = 3;  // top, left, bottom, right
  file[250] = 3;
  file[300] = 3;
  file[350] = 10;
  // The page's length in records. The frame is one row of columns 3 to 10, 8 cells, so one record
  // of 80 is enough and the page's place is what is wrong.
  file[400] = 1;
  Spit(dir / "odd.hlp", file);
  ASSERT_EQ(Run({"dump-help", (dir / "odd.hlp").string()}), 0);
  EXPECT_NE(err.str().find("help window 1: its page lies outside the file"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("does not compile back to the same bytes"), std::string::npos) << err.str();
  // The frame comes from the directory, so it is still printed when the page itself cannot be
  // read.
  EXPECT_NE(out.str().find("area 3 3 3 10\n"), std::string::npos);
}

}  // namespace
}  // namespace cv::rescomp
