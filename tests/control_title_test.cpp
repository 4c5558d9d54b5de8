// The title screen and its four keys.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "control/control.h"
#include "layout/screens.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;

// All seven colours differ from one another, and the test recognises a reload by the drawing
// colour 7 and the fifth curve colour 5.
const std::string EditedSettings = "Cores\r\n1 2 3 4 5\r\nFundo\r\n6 7\r\n";

// The two screens are told apart by their key line in row 25, the only part of the screen looked
// at here.
bool ShowsTitle(const test::Snapshot& s) { return s.Row(25).find("<F5> - Gera Arquivo CVD") != std::string::npos; }
bool ShowsConversionForm(const test::Snapshot& s) {
  return s.Row(25).find("<ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda ") != std::string::npos;
}

struct TitleCase {
  const char* name;
  std::string keys;
  int exitCode;
  bool reloaded;    // the edited settings file was read again
  int titleWaits;   // waits on the title screen, one for each key read there
  bool conversion;  // the conversion form was shown
};

class ControlTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ControlTitle, KeysDoWhatTheyName) {
  const TitleCase& c = GetParam();
  Harness h(c.keys);
  ASSERT_TRUE(h.resources());
  int code = h.Run([&](Program& p) {
    LoadResources(p);
    // Written after the first load, so the new colours can reach the program only if a key on the
    // title screen makes it load again.
    h.WriteFile("CURVADOR.CFG", EditedSettings);
    TitleScreen(p);
  });
  EXPECT_EQ(code, c.exitCode);
  Program& p = h.program();
  EXPECT_EQ(p.settings.DrawingColour == 7 && p.settings.CurveColour[5] == 5, c.reloaded);
  int titleWaits = 0;
  bool conversion = false;
  for (const auto& s : h.Snapshots()) {
    // Only the snapshots taken while the program wanted a key count; others could show the same
    // screen twice.
    if (s.kind != "wait") continue;
    titleWaits += ShowsTitle(s);
    conversion = conversion || ShowsConversionForm(s);
  }
  EXPECT_EQ(titleWaits, c.titleWaits);
  EXPECT_EQ(conversion, c.conversion);
  EXPECT_TRUE(h.Tones().empty());  // keys that are not allowed are dropped without a sound
}

// Each key read on the title screen is one wait. F5, ESC, ENTER gives two, because ESC is read by
// the conversion form, and the settings are loaded again on the way. In the last case x, A, 1, F1,
// F9 and the blank are dropped one by one and ENTER ends the screen: seven waits.
INSTANTIATE_TEST_SUITE_P(Cases, ControlTitle,
                         ::testing::Values(TitleCase{"EnterGoesOn", "<ENTER>", 0, false, 1, false},
                                           TitleCase{"EscEnds", "<ESC>", 0, false, 1, false},
                                           TitleCase{"F3Reloads", "<F3><ENTER>", 0, true, 2, false},
                                           TitleCase{"EqualsReloadsLikeF3", "=<ENTER>", 0, true, 2, false},
                                           TitleCase{"F5Converts", "<F5><ESC><ENTER>", 0, true, 2, true},
                                           TitleCase{"QuestionMarkConvertsLikeF5", "?<ESC><ENTER>", 0, true, 2, true},
                                           TitleCase{"OtherKeysDropped", "xA1<F1><F9> <ENTER>", 0, false, 7, false}),
                         testfiles::CaseName<TitleCase>);

TEST(ControlTitleScreen, ShowsTheDocumentCodeAndKeyLineWithTheCursorOff) {
  Harness h("<ENTER>");
  int code = h.Run([](Program& p) {
    LoadResources(p);
    TitleScreen(p);
  });
  ASSERT_EQ(code, 0);
  auto shots = h.Snapshots();
  ASSERT_FALSE(shots.empty());
  // The first snapshot, that is, the title as it stands before any key is taken.
  const test::Snapshot& s = shots.front();
  EXPECT_FALSE(s.cursorOn);
  EXPECT_EQ(s.border, 1);
  // Offset 69 is column 70, so the 11 characters end exactly at column 80.
  EXPECT_EQ(s.RowCp437(1).substr(69, 11), " SULENERGIA");
  bool codeShown = false;
  for (int row = 1; row <= 24; ++row)
    codeShown = codeShown || s.Row(row).find("SULENERGIA-PQT-002-12.93") != std::string::npos;
  EXPECT_TRUE(codeShown);
  // 71 characters centred: columns 5 to 75, black on grey; the rest of the row blank.
  std::string message = " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ";
  // 4 blanks, 71 characters and 5 blanks make up the 80 columns; the odd blank left over goes to
  // the right.
  EXPECT_EQ(s.RowCp437(25), std::string(4, ' ') + message + std::string(5, ' '));
  for (int col = 5; col <= 75; ++col) EXPECT_EQ(s.Attribute(25, col), 0x70) << col;
  EXPECT_EQ(h.program().forms.LabelText[TitleLabel::DocumentCode].str(), "SULENERGIA-PQT-002-12.93");
}

}  // namespace
}  // namespace cv
