// Writes the seed corpora of the fuzz targets into OUT/<target>/: the build's resource files,
// the sample files of the fuzz folder and the demo's curve data files as the program's own
// conversion makes them, small curve data files of the tests' kind, the printer and plotter
// streams of a run of the tour script, and the key scripts of fuzz/scripts.txt.
//
//   fuzz_seeds OUT
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "control/control.h"
#include "support/control_files.h"
#include "fuzz_support.h"
#include "support/temp_dir.h"

using namespace cv;
using namespace cv::fuzz;
namespace fs = std::filesystem;
namespace tf = cv::testfiles;
using namespace std::string_literals;

namespace {

using Corpus = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> ScriptLines() {
  std::vector<std::string> lines{TourScript};
  std::string text = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "fuzz" / "scripts.txt");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts, and empty lines are dropped: "a\n\nb" gives
    // "a" and "b".
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SmallCurveFiles() {
  tf::ChartSpec one;
  one.curves = {{1.0f, 2.0f, 3.0f}};
  one.low = {0.0f};
  one.high = {4.0f};
  tf::ChartSpec ten;
  ten.number = 20;
  ten.title1 = "DEZ CURVAS";
  for (int i = 0; i < 10; ++i) {
    ten.curves.push_back({static_cast<float>(i), -1.0f, 1e30f});
    ten.low.push_back(-1.0f);
    ten.high.push_back(1e30f);
  }
  tf::ChartSpec empty;
  empty.number = 5;
  // Covers the edges of the format: one curve of three points, ten curves with ordinates up to
  // 1e30, a chart without curves listed after one with a higher number, and a file that is a
  // single zeroed record.
  return {tf::CurveDataFile({0.0f, 1.0f, 2.0f}, {one}), tf::CurveDataFile({-5.0f, 0.0f, 5.0f}, {ten, empty}),
          std::string(tf::RecordBytes, '\0')};
}

std::string ColumnsText(int columns, int rows) {
  std::string s = std::to_string(columns) + " 0\n";
  for (int k = 1; k <= columns; ++k) s += "COLUNA " + std::to_string(k) + "\n";
  for (int r = 0; r < rows; ++r) {
    // Abscissas step by 0.25 and are printed with six decimals. With two columns, row 1 reads
    // "0.250000 -2 -1", from 1*1-3 and 2*1-3.
    s += std::to_string(r * 0.25);
    for (int k = 1; k <= columns; ++k) s += " " + std::to_string(k * r - 3);
    s += "\n";
  }
  return s;
}

// The printer and plotter streams of the tour script on the sample files.
std::pair<std::string, std::string> DeviceStreams() {
  WorkFolder& folder = WorkFolder::Get();
  auto in = folder.Enter();
  PortTargets targets;
  targets.lpt1 = "PRINTER.OUT";
  // Both serial ports share one file, so the plotter stream is caught whichever of them the
  // program plots on. The bare names resolve inside the work folder, which is current here.
  targets.com1 = targets.com2 = "PLOTTER.OUT";
  {
    // The Session ends with this block, so the program and its ports are gone before the two files
    // are read. They are not kept, so the next Enter removes them.
    Session s(*ScriptKeys(TourScript), targets);
    Checked([&] { RunProgram(s.program()); });
  }
  return {folder.Read("PRINTER.OUT"), folder.Read("PLOTTER.OUT")};
}

Corpus Seeds() {
  KeepSampleFiles();
  WorkFolder& folder = WorkFolder::Get();
  Corpus c;
  // Read without entering the folder again: the last conversion in KeepSampleFiles restored the
  // BOMBAS files and left TROCADOR.CVD beside them.
  c["curve_file"] = {SampleCurveFile(), folder.Read("BOMBAS.CVD"), folder.Read("TROCADOR.CVD")};
  for (const std::string& file : SmallCurveFiles()) c["curve_file"].push_back(file);
  // Besides the ordinary texts: many columns, many rows, a row behind a 0x1A byte, and lines ended
  // by a bare carriage return. The literal is split after \x1a because the hex escape would
  // otherwise swallow the 9 that follows.
  c["conversion"] = {SampleTextFile(),
                     folder.Read("BOMBAS.TXT"),
                     folder.Read("TROCADOR.TXT"),
                     ColumnsText(25, 3),
                     ColumnsText(1, 1600),
                     "2 0\nA\nB\n0 1 2\n1 3 4\n\x1a"
                     "9 9 9\n",
                     "1 0\rX\r0 1\r1 2\r"};
  // One seed for each layout the import tells apart, plus one whose heading uses a byte order
  // mark, semicolons and doubled quotes while its rows use commas.
  c["csv_import"] = {"x,PRESSAO (bar),VAZAO\n0,1.5,20\n1,1.7,21.5\n2,\"1.9\",23\n",
                     "x\tA\tB\n0\t1\t2\n1\t3\t4\n",
                     "x A B\n0 1 2\n1 3 4\n",
                     "\xEF\xBB\xBFx;\"A, \"\"B\"\"\",C\n0,1,2\n",
                     SampleTextFile(),
                     ColumnsText(12, 4)};
  c["screen_file"] = {ResourceBytes("CURVADOR.SCR")};
  c["help_file"] = {ResourceBytes("CURVADOR.HLP")};
  c["settings_file"] = {ResourceBytes("CURVADOR.CFG"), "x\n9 12 10 13 11\nx\n0 15\n"};
  c["key_script"] = ScriptLines();
  // The target cuts its input through FuzzedDataProvider, so these bytes supply the piece sizes
  // and time-outs as well as the key sequences and are not decoded verbatim.
  c["key_decoder"] = {"abc\x1b[A\x1b[B\x1b[C\x1b[D",         "\x1bOP\x1bOQ\x1b[15~\x1b[24~",
                      "\x1b[1;5F\x1b[H\x1b[F\x1b[2~\x1b[3~", "\x1b[5~\x1b[6~\x1bp\x1br\x1b",
                      "\xc3\xa7\xc3\xa3o\r\t\x7f",           "\x1b[?62;4c\x1b[[A\x1b[11~"};
  auto [printer, plotter] = DeviceStreams();
  // The s suffix keeps the zero bytes inside the streams; as plain literals they would end at the
  // first one. The splits after \x1b stop the escape from taking in the letter A or C.
  c["printer"] = {printer,
                  "\x1b@TEXTO\r\n\x1b"
                  "A\x08\x1bK\x04\x00\x01\x02\x04\x08\x0c"s,
                  "\x1b*\x05\x03\x00\xff\x81\xff\x1b^\x00\x02\x00\x01\x80\xff\x00\x1b"
                  "C\x00\x05\x1bJ\x30\x1bj\x10"s};
  c["plotter"] = {plotter, "IN;PS4;SP1;PU0,0;PD100,100,200,0;LT2,3;PR10,10;SI.2,.3;LBTEXTO\x03;TL1,1;XT;YT;SP0;",
                  "IN;DF;PS0;SP9;PA-5,5;DI0,1;DT*;LBA*CR;SR1,2;VS10;PU;"};
  // The zero byte ends the key script in the whole-program target, and the marker must equal its
  // TextMarker. A literal "\0" would give an empty string, hence the count and character.
  std::string files(1, '\0');
  files += SampleCurveFile() + "\n=TXT=\n" + SampleTextFile();
  for (const std::string& script : ScriptLines()) c["program"].push_back(script + files);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
    return 2;
  }
  // Made absolute before Seeds moves in and out of the work folder, so a relative OUT means the
  // folder the tool was started in.
  fs::path out = fs::absolute(argv[1]);
  Corpus corpus = Seeds();
  for (const auto& [target, seeds] : corpus) {
    // Emptied first so that seeds from a longer earlier list do not linger; anything else stored
    // in that target's folder goes too.
    fs::remove_all(out / target);
    fs::create_directories(out / target);
    for (size_t k = 0; k < seeds.size(); ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "seed-%03zu", k + 1);
      test::WriteBytes(out / target / name, seeds[k]);
    }
  }
  return 0;
}
