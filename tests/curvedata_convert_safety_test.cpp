// The conversion and the files it must not destroy: an existing curve data file survives a
// conversion that stops, and the text file is never the file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "control/conversion_form.h"
#include "support/curvedata_bytes.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

const char* const Example = "2 0\nPRESSURE 1\nPRESSURE 2\n0.0 1.5 20\n1.0 1.7 21.5\n";
const std::string InvalidStatus = " Os Campos Indicados Contem Dados Invalidos ";
// The invalid marks of items 1 and 2 of the conversion screen, just right of their fields.
constexpr int TextFileMarkRow = 5, DataFileMarkRow = 7, MarkCol = 66;

// A curve data file that no conversion of these tests writes: three records of a pattern.
std::string OldFileBytes() {
  std::string bytes(3 * RecordBytes, '\0');
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + 3);
  return bytes;
}

// One program run of the conversion on the real screen file, in a folder of its own.
struct ConversionRun {
  std::unique_ptr<Harness> h = std::make_unique<Harness>();
  std::optional<StopInfo> stop;

  int Convert(const std::string& keys) {
    h->Type(keys);
    return h->Run([&](Program& p) {
      OpenFormFiles(p);
      stop = RunErrorOf([&] { ConvertTextFile(p); });
    });
  }
  Program& program() { return h->program(); }
};

struct Stopped {
  const char* what;
  const char* text;
  const char* keys;
  int exitCode;  // of the run
  int stopCode;  // of the run-time error, 0 for none
};

TEST(CurveDataConvertSafety, AConversionThatStopsLeavesTheExistingFileAsItWasAndNoOtherFile) {
  const Stopped cases[] = {
      {"a bad number", "2 0\nA\nB\n0 1 2\n1 x 3\n", "DADOS.TXT<DOWN>SAIDA.CVD<ENTER>", 0, 106},
      {"a missing value", "2 0\nA\nB\n0 1 2\n1 3\n", "DADOS.TXT<DOWN>SAIDA.CVD<ENTER>", 0, 100},
      {"the key script ends after a chart was written", Example, "DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>1<ENTER>", 254,
       0},
  };
  for (const Stopped& c : cases) {
    ConversionRun run;
    run.h->WriteFile("DADOS.TXT", c.text);
    run.h->WriteFile("SAIDA.CVD", OldFileBytes());
    run.h->WriteFile("LPT1.PRN", "");  // the printer file a run opens at start
    std::set<std::string> before = FolderEntries(run.h->dir());
    EXPECT_EQ(run.Convert(c.keys), c.exitCode) << c.what;
    EXPECT_EQ(run.stop ? run.stop->code : 0, c.stopCode) << c.what;
    EXPECT_EQ(Diff(run.h->ReadFile("SAIDA.CVD"), OldFileBytes()), "") << c.what;
    EXPECT_EQ(FolderEntries(run.h->dir()), before) << c.what;
    EXPECT_FALSE(run.program().files.DataFileOpen) << c.what;
    EXPECT_FALSE(run.program().files.DataFile.IsOpen()) << c.what;
  }
}

TEST(CurveDataConvertSafety, AConversionThatEndsReplacesTheFileUnderTheNameItHas) {
  // Normal end: the new file stays open for the options form; ESC: closed, what was written kept.
  // Either way the file it replaced is kept beside it, and a key takes the notice away.
  struct Ended {
    const char* keys;
    size_t records;
    bool open;
  };
  for (const Ended& c : {Ended{"DADOS.TXT<DOWN>SAIDA.CVD<ENTER><ENTER>", 5, true},
                         Ended{"DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>2<ENTER><ESC><ENTER>", 4, false}}) {
    ConversionRun run;
    run.h->WriteFile("DADOS.TXT", Example);
    run.h->WriteFile("saida.cvd", OldFileBytes() + OldFileBytes());
    EXPECT_EQ(run.Convert(c.keys), 0) << c.keys;
    ASSERT_FALSE(run.stop) << run.stop->detail;
    std::set<std::string> entries = FolderEntries(run.h->dir());
    EXPECT_EQ(entries.count("SAIDA.CVD"), 0u) << c.keys;
    EXPECT_EQ(Diff(run.h->ReadFile("saida.cvd.BAK"), OldFileBytes() + OldFileBytes()), "") << c.keys;
    std::string out = run.h->ReadFile("saida.cvd");
    ASSERT_EQ(out.size(), c.records * RecordBytes) << c.keys;
    EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0.0f, 1.0f})), "") << c.keys;
    RecordFile& open = run.program().files.DataFile;
    EXPECT_EQ(open.IsOpen(), c.open) << c.keys;
    if (c.open) {
      EXPECT_EQ(open.RecordCount(), static_cast<long>(c.records));
    }
  }
}

struct SameFileCase {
  const char* onDisk;
  const char* textItem;
  const char* dataItem;
};

TEST(CurveDataConvertSafety, TheTextFileItselfIsRefusedAsTheDataFile) {
  const SameFileCase cases[] = {
      {"DADOS.TXT", "DADOS.TXT", "DADOS.TXT"},   {"dados.txt", "DADOS.TXT", "dados.txt"},
      {"Dados.Txt", "dados.txt", "DADOS.TXT"},   {"DADOS.TXT", "DADOS.TXT", "./DADOS.TXT"},
      {"DADOS.TXT", "./DADOS.TXT", "DADOS.TXT"}, {"dados.txt", "./DADOS.TXT", "SUB/../DADOS.TXT"},
  };
  for (const SameFileCase& c : cases) {
    const std::string what = std::string(c.textItem) + " into " + c.dataItem;
    ConversionRun run;
    fs::create_directory(run.h->dir() / "sub");
    run.h->WriteFile(c.onDisk, Example);
    run.h->WriteFile("LPT1.PRN", "");
    std::set<std::string> before = FolderEntries(run.h->dir());
    // Refused, then ESC.
    EXPECT_EQ(run.Convert(std::string(c.textItem) + "<DOWN>" + c.dataItem + "<ENTER><ESC>"), 0) << what;
    ASSERT_FALSE(run.stop) << what << ": " << run.stop->detail;
    EXPECT_EQ(run.h->ReadFile(c.onDisk), Example) << what;
    EXPECT_EQ(FolderEntries(run.h->dir()), before) << what;
    auto snaps = run.h->Snapshots();
    ASSERT_GE(snaps.size(), 2u) << what;
    // The wait after the refused ENTER.
    const Snapshot& refused = snaps[snaps.size() - 2];
    EXPECT_EQ(refused.Attribute(DataFileMarkRow, MarkCol), 0x87) << what;
    EXPECT_NE(refused.Attribute(TextFileMarkRow, MarkCol), 0x87) << what;
    EXPECT_NE(refused.RowCp437(25).find(InvalidStatus), std::string::npos) << what << refused.Row(25);
    EXPECT_FALSE(run.program().files.DataFileOpen) << what;
  }
}

TEST(CurveDataConvertSafety, AfterTheRefusalAnotherNameIsWritten) {
  ConversionRun run;
  run.h->WriteFile("DADOS.TXT", Example);
  EXPECT_EQ(run.Convert("DADOS.TXT<DOWN>./DADOS.TXT<ENTER>"
                        "<CTRL-END>SAIDA.CVD<ENTER>"),
            0);
  ASSERT_FALSE(run.stop) << run.stop->detail;
  EXPECT_EQ(run.h->ReadFile("DADOS.TXT"), Example);
  std::string out = run.h->ReadFile("SAIDA.CVD");
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({20.0f, 21.5f})), "");
}

}  // namespace
}  // namespace cv::test
