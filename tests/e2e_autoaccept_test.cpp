// The real program on a chart whose x range reaches 1000: the second options pass accepts itself
// with the range written in 5 characters ("1000."), and must wait for the user whether that
// text is taken or refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
using test::Snapshot;

bool Shows(const Snapshot& s, const std::string& text) {
  return s.kind == "wait" && !s.graphics && s.RowCp437(25).find(text) != std::string::npos;
}

TEST(E2eAutoAccept, ChartReachingX1000WaitsForAKeyAndEndsNormally) {
  E2eRun run;
  run.WriteFile("CURVAS.TXT", "1 0\r\nVAZAO\r\n0 1\r\n500 2\r\n1000 3\r\n");
  // F5 converts in automatic mode; ENTER on the title screen, ENTER on the options form, which
  // offers the file just written; then ESC wherever the program waits.
  E2eResult r = run.Run("<F5>CURVAS.TXT<DOWN>CURVAS.CVD<DOWN>S<ENTER><ENTER><ENTER><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
  EXPECT_LE(r.log.tones.size(), 1u);
  ASSERT_FALSE(r.log.snapshots.empty());
  EXPECT_EQ(r.log.snapshots.back().kind, "exit");

  std::vector<Snapshot> waits;
  for (const Snapshot& s : r.log.snapshots)
    if (s.kind == "wait") waits.push_back(s);
  ASSERT_GE(waits.size(), 2u);
  const std::string refused = " Os Campos Indicados Contem Dados Invalidos ";
  if (Shows(waits.back(), refused)) {
    // "1000." refused: the options form waits with the mark on the last x value, and ESC ends.
    EXPECT_EQ(r.log.tones.size(), 1u);
    bool marked = false;
    for (int row = 1; row <= 24; ++row) marked = marked || waits.back().Row(row).find("1000.◄") != std::string::npos;
    EXPECT_TRUE(marked);
  } else {
    // "1000." taken: the chart form waits, ESC leads back to the options form, ESC ends.
    EXPECT_TRUE(Shows(waits[waits.size() - 2], "<F7> - Grava Modificacoes"));
    EXPECT_TRUE(Shows(waits.back(), "<ENTER> - Processa a Op"));
  }
}

}  // namespace
}  // namespace cv
