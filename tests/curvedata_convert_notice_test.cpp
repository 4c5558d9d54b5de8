// A text file of more rows than a chart holds: the conversion keeps the first 1535 and says on
// the status line how many rows it read and how many it left out, until a key is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/conversion_form.h"
#include "support/curvedata_bytes.h"
#include "support/forms_fixture.h"
#include "platform/characters/cp437.h"

namespace cv::test {
namespace {

const std::string FormKeyLine = " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda ";

// One y column; row r holds x = r and y = -r.
std::string RowsFile(int rows, bool finalLineBreak) {
  std::string text = "1 0\nY\n";
  for (int r = 1; r <= rows; ++r) text += std::to_string(r) + " " + std::to_string(-r) + "\n";
  if (!finalLineBreak) text.pop_back();
  return text;
}

struct LongFile {
  std::string name;  // code page 437
  int rows;
  bool finalLineBreak;
  int points;
  std::string message;
  bool blanksAround;  // whether row 25 has room for a blank each side of message and prompt
};

TEST(CurveDataConvertNotice, RowsLeftOutAreNamedOnTheStatusLineUntilAKeyIsPressed) {
  const std::string longName = std::string(28, 'M') + ".TXT";
  const LongFile cases[] = {
      {"DADOS.TXT", 5000, true, 1535, "DADOS.TXT: 5000 linhas lidas, 3465 ignoradas", true},
      {"DADOS.TXT", 1536, true, 1535, "DADOS.TXT: 1536 linhas lidas, 1 ignorada", true},
      // The last row without its line end is a row like any other.
      {"DADOS.TXT", 1540, false, 1535, "DADOS.TXT: 1540 linhas lidas, 5 ignoradas", true},
      {"DADOS.TXT", 1536, false, 1535, "DADOS.TXT: 1536 linhas lidas, 1 ignorada", true},
      {"MEDI\x87OES.TXT", 2000, true, 1535, "MEDI\x87OES.TXT: 2000 linhas lidas, 465 ignoradas", true},
      // A name of the field's full 32 characters: the blanks around the line give way.
      {longName, 5000, true, 1535, longName + ": 5000 linhas lidas, 3465 ignoradas", false},
  };
  for (const LongFile& c : cases) {
    const std::string what = c.name + " " + std::to_string(c.rows);
    const std::string blank = c.blanksAround ? " " : "";
    const std::string line = blank + c.message + " - Tecle Algo" + blank;
    Harness h;
    h.WriteFile(c.name, RowsFile(c.rows, c.finalLineBreak));
    // A name that fills the field moves the focus on by itself.
    h.Type(Cp437ToUtf8(c.name) + (c.name.size() < 32 ? "<DOWN>" : "") +
           "SAIDA.CVD<ENTER>"
           "<F1>");
    std::optional<StopInfo> stop;
    testing::internal::CaptureStderr();
    int code = h.Run([&](Program& p) {
      OpenFormFiles(p);
      stop = RunErrorOf([&] { ConvertTextFile(p); });
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "curvador: " + Cp437ToUtf8(c.message) + "\n") << what;
    ASSERT_EQ(code, 0) << what;
    ASSERT_FALSE(stop) << what << ": " << stop->detail;
    // The key was read, both bytes of it: none is left for whatever comes next.
    EXPECT_EQ(h.frontend().keysLeft(), 0u) << what;
    EXPECT_TRUE(h.platform().keyboard.Empty()) << what;

    auto snaps = h.Snapshots();
    ASSERT_GE(snaps.size(), 2u) << what;
    const Snapshot& notice = snaps[snaps.size() - 2];
    // Centred; a line of the full width starts in column 1.
    const int length = static_cast<int>(line.size());
    const int first = std::max(1, (81 - length) / 2);
    EXPECT_EQ(notice.RowCp437(25), std::string(static_cast<size_t>(first - 1), ' ') + line +
                                       std::string(static_cast<size_t>(81 - first - length), ' '))
        << what;
    for (int col = 1; col <= 80; ++col) {
      bool inText = col >= first && col < first + length;
      EXPECT_EQ(notice.Attribute(25, col), inText ? 0x70 : 0x1F) << what << " column " << col;
    }
    // After the key the form's own status line is back, and the chart holds the first points.
    EXPECT_NE(snaps.back().RowCp437(25).find(FormKeyLine), std::string::npos) << what << snaps.back().Row(25);
    std::string out = h.ReadFile("SAIDA.CVD");
    ASSERT_EQ(out.size(), 4 * RecordBytes) << what;
    EXPECT_EQ(WordAt(out, 2 * RecordBytes + 110), c.points) << what;
    std::string x = ZeroRecord();
    for (int j = 1; j <= c.points; ++j) PutSingle(x, 4 * static_cast<size_t>(j - 1), static_cast<float>(j));
    EXPECT_EQ(Diff(RecordOf(out, 1), x), "") << what;
  }
}

TEST(CurveDataConvertNotice, AFileThatFitsAChartGivesNoNotice) {
  for (bool finalLineBreak : {true, false}) {
    Harness h;
    h.WriteFile("DADOS.TXT", RowsFile(1535, finalLineBreak));
    h.Type("DADOS.TXT<DOWN>SAIDA.CVD<ENTER>");
    testing::internal::CaptureStderr();
    int code = h.Run([&](Program& p) {
      OpenFormFiles(p);
      ConvertTextFile(p);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(code, 0) << "a wait that the key script does not hold";
    for (const Snapshot& s : h.Snapshots())
      EXPECT_EQ(s.RowCp437(25).find("linhas"), std::string::npos) << s.header << s.Row(25);
    EXPECT_EQ(WordAt(h.ReadFile("SAIDA.CVD"), 2 * RecordBytes + 110), 1535);
  }
}

}  // namespace
}  // namespace cv::test
