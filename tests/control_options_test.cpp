// The options form: one attempt at a time, with the value tables set the way a test needs them,
// against a small curve data file written byte by byte.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "control/control.h"
#include "control/options_form.h"
#include "support/control_files.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;
namespace tf = testfiles;

// Charts 1 and 3 of one curve each; chart 2 and 4..20 are absent.
std::string SmallDataFile() {
  // `low` and `high` carry one entry for the single curve: its smallest value 1 and its largest 3.
  // They must be changed together with the curve values.
  tf::ChartSpec one;
  one.number = 1;
  one.curves = {{1.0f, 2.0f, 3.0f}};
  one.low = {1.0f};
  one.high = {3.0f};
  // A full copy, so the two charts differ only in their number; anything set on `one` above this
  // line reaches both.
  tf::ChartSpec three = one;
  three.number = 3;
  return tf::CurveDataFile({0.0f, 1.0f, 2.0f}, {one, three});
}

// What one attempt left behind. `accepted` stays false when the run ends inside OptionsAttempt,
// because the assignment is then not reached; for an attempt that waits without keys, the exit
// code 254 tells this apart from a refusal, which gives 0.
struct AttemptResult {
  int exitCode = -1;
  bool accepted = false;
  // Goes in as the caller's choice and may come out changed, since OptionsAttempt is given this
  // variable itself and sets it when a batch is finished.
  bool unattended = false;
  std::set<int> marked;
};

// Gathers the refused items into a set, so a test compares the exact marks: an extra mark fails it
// just as a lacking one does.
std::set<int> MarkedItems(Program& p) {
  std::set<int> marked;
  // Items are counted from 1. A form item numbered above 50 would go unreported here, so the bound
  // has to follow the form if it grows.
  for (int item = 1; item <= 50; ++item)
    if (p.forms.ItemInvalid[item]) marked.insert(item);
  return marked;
}

// Loads the resources, prepares the state, fills the form, changes the value tables and runs
// one attempt with the keys of the harness.
AttemptResult RunAttempt(Harness& h, const std::function<void(Program&)>& before,
                         const std::function<void(Program&)>& tables, bool unattended = false) {
  AttemptResult r;
  r.unattended = unattended;
  r.exitCode = h.Run([&](Program& p) {
    LoadResources(p);
    // `before` sets the program state that FillOptionsForm turns into form entries, so it has to
    // come first: saved pens or present charts set after the fill would not show in the form.
    before(p);
    FillOptionsForm(p);
    // `tables` comes after the fill, which would otherwise overwrite the entries it changes, and
    // before the attempt that tests them. Some tests use this point just to read what the fill
    // produced.
    tables(p);
    r.accepted = OptionsAttempt(p, p.cycle.FormKey, r.unattended);
  });
  // Read from the harness after the run and not inside it, so the marks are also collected when
  // the program ended in the middle of the attempt.
  r.marked = MarkedItems(h.program());
  return r;
}

// Stands in for either hook of RunAttempt when a test wants the state or the filled form left as
// it is.
void Nothing(Program&) {}

// Writes straight into the value table, as if the text had been typed, without any keys going
// through the editor.
void SetText(Program& p, int slot, const std::string& text) { p.forms.TextValue[slot] = text; }
// A change of the value tables: text `slot` becomes `text`.
std::function<void(Program&)> Typed(int slot, const std::string& text) {
  // Captures by value: the returned function is kept in the case tables and runs long after `slot`
  // and `text` of this call are gone.
  return [=](Program& p) { SetText(p, slot, text); };
}
// Returns a reference, so the same helper serves to read the chart entry and to assign a new
// number to it; ListEntry does likewise for a list slot.
int16_t& ChartEntry(Program& p) { return p.forms.IntValue[OptionsInteger::Chart]; }
int16_t& ListEntry(Program& p, int slot) { return p.forms.IntValue[OptionsInteger::ListSlot(slot)]; }

struct FirstPassCase {
  const char* name;
  std::function<void(Program&)> tables;
  // The exact items expected to be marked. An empty set means that the attempt must be accepted.
  std::set<int> marked;
};

class ControlOptionsFirstPass : public ::testing::TestWithParam<FirstPassCase> {};

// The user types the data file name and presses ENTER on the first pass; the other entries come
// from the value tables.
TEST_P(ControlOptionsFirstPass, TestsEachEntry) {
  const FirstPassCase& c = GetParam();
  Harness h("DADOS.CVD<ENTER>");
  ASSERT_TRUE(h.resources());
  // The file has to exist before the attempt, which opens it as soon as the typed name has been
  // entered.
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(h, Nothing, c.tables);
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_EQ(r.marked, c.marked);
  // The one expected set decides all the outcomes: no marks means accepted, a valid form and the
  // normal status line; one mark or more means the opposite of each.
  EXPECT_EQ(r.accepted, c.marked.empty());
  EXPECT_EQ(p.cycle.FormValid, c.marked.empty());
  EXPECT_EQ(p.forms.StatusMessage, c.marked.empty() ? StatusText::OptionsFormLine : StatusText::InvalidEntries);
  // Checked for refused cases too: a bad pen or port does not close the data file that the same
  // attempt has opened.
  EXPECT_TRUE(p.files.DataFileOpen);
  EXPECT_TRUE(p.files.DataFile.IsOpen());
  // The name is held at a fixed width of 32: the 9 characters of the name and 23 blanks.
  EXPECT_EQ(p.options.DataFileName.str(), "DADOS.CVD" + std::string(23, ' '));
}

// The cases sit on both sides of each limit. Pens take 6 but neither 0 nor 7, and charts 0 and 21
// enclose the valid 1 to 20. The answer and the port are compared with their case, so "n" and
// "com1" fail. The range is compared as numbers: "1.5" and " 1.50" differ as text but are one
// value, and a range needs its start below its end. When the start is not below the end, both of
// its items are marked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlOptionsFirstPass,
    ::testing::Values(
        FirstPassCase{"DefaultsAccepted", Nothing, {}},
        FirstPassCase{"BatchAnswerS", Typed(OptionsText::Batch, "S"), {}},
        FirstPassCase{"LowerCaseNRefused", Typed(OptionsText::Batch, "n"), {OptionsItem::Batch}},
        FirstPassCase{"BatchAnswerXRefused", Typed(OptionsText::Batch, "X"), {OptionsItem::Batch}},
        FirstPassCase{"Com2Accepted", Typed(OptionsText::Port, "COM2"), {}},
        FirstPassCase{"Com3Refused", Typed(OptionsText::Port, "COM3"), {OptionsItem::Port}},
        FirstPassCase{"LowerCaseCom1Refused", Typed(OptionsText::Port, "com1"), {OptionsItem::Port}},
        FirstPassCase{"ShortPortRefused", Typed(OptionsText::Port, "COM"), {OptionsItem::Port}},
        FirstPassCase{"Pen6Accepted", Typed(OptionsText::Pen(3), "6"), {}},
        FirstPassCase{"Pen7Refused", Typed(OptionsText::Pen(1), "7"), {OptionsItem::Pen(1)}},
        FirstPassCase{"Pen0Refused", Typed(OptionsText::Pen(5), "0"), {OptionsItem::Pen(5)}},
        FirstPassCase{"DecimalCommaRefused", Typed(OptionsText::XFrom, "1,5"), {OptionsItem::XFrom}},
        FirstPassCase{"LettersInLastValueRefused", Typed(OptionsText::XTo, "ABC"), {OptionsItem::XTo}},
        FirstPassCase{"RangeFromAboveToRefused",
                      [](Program& p) { SetText(p, OptionsText::XFrom, "50"), SetText(p, OptionsText::XTo, "-10"); },
                      {OptionsItem::XFrom, OptionsItem::XTo}},
        FirstPassCase{"RangeOfOneValueRefused",
                      [](Program& p) { SetText(p, OptionsText::XFrom, "1.5"), SetText(p, OptionsText::XTo, " 1.50"); },
                      {OptionsItem::XFrom, OptionsItem::XTo}},
        FirstPassCase{"RangeBelowZeroAccepted",
                      [](Program& p) { SetText(p, OptionsText::XFrom, "-50"), SetText(p, OptionsText::XTo, "-10"); },
                      {}},
        FirstPassCase{"ListEntry25Refused", [](Program& p) { ListEntry(p, 1) = 25; }, {OptionsItem::ListSlot(1)}},
        FirstPassCase{"ListEntry25RefusedInBatch",
                      [](Program& p) { SetText(p, OptionsText::Batch, "S"), ListEntry(p, 20) = 25; },
                      {OptionsItem::ListSlot(20)}},
        FirstPassCase{"ChartZeroRefused", [](Program& p) { ChartEntry(p) = 0; }, {OptionsItem::Chart}},
        FirstPassCase{"Chart21Refused", [](Program& p) { ChartEntry(p) = 21; }, {OptionsItem::Chart}},
        FirstPassCase{"SeveralAtOnce",
                      [](Program& p) {
                        // Three bad entries in one attempt: all three must be marked, so the
                        // testing may not stop at the first one. The commas are comma operators,
                        // which run the calls from left to right.
                        SetText(p, OptionsText::Batch, "n"), SetText(p, OptionsText::Pen(1), "9"),
                            SetText(p, OptionsText::Port, "LPT1");
                      },
                      {OptionsItem::Port, OptionsItem::Pen(1), OptionsItem::Batch}}),
    testfiles::CaseName<FirstPassCase>);

TEST(ControlOptions, DefaultsGiveTheWholeRangeAndTheFirstPassDefaults) {
  Harness h("DADOS.CVD<ENTER>");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(h, Nothing, Nothing);
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(p.cycle.FormKey, keys::Accepted);
  // Five characters with a leading blank, the same width as "99.99" in the other field.
  EXPECT_EQ(p.options.XFromText.str(), " 0.00");
  EXPECT_EQ(p.options.XToText.str(), "99.99");
  EXPECT_FLOAT_EQ(p.options.XFrom, 0.0f);
  // 99.99 has no exact binary form, so the comparison allows the few last places of difference
  // that EXPECT_FLOAT_EQ accepts.
  EXPECT_FLOAT_EQ(p.options.XTo, 99.99f);
  EXPECT_EQ(p.options.CurvePen.str(), "12345");
  EXPECT_EQ(p.options.CurvePenSaved.str(), "12345");
  EXPECT_EQ(p.options.PlotterPort.str(), "COM1");
  EXPECT_EQ(p.options.CurrentChart, 1);
  EXPECT_TRUE(p.cycle.ChartChanged);
  // On the first pass every chart from 1 to 20 counts as listed and existing, although the file
  // holds only 1 and 3. What the file really holds is not yet taken into account, so an absent
  // chart is not refused here.
  for (int n = 1; n <= 20; ++n) {
    EXPECT_TRUE(p.options.ChartListed[n]) << n;
    EXPECT_TRUE(p.cycle.ChartExists[n]) << n;
    EXPECT_EQ(p.options.ChartListSingle[n], n);
  }
  EXPECT_FALSE(p.options.BatchMode);
  EXPECT_FALSE(p.cycle.OptionsRetry);
}

// ENTER is pressed on an empty name field. The attempt must come back with a refusal and not end
// the program, hence exit code 0 together with `accepted` false.
TEST(ControlOptions, EmptyDataFileNameKeepsTheFormOpen) {
  Harness h("<ENTER>");
  AttemptResult r = RunAttempt(h, Nothing, Nothing);
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::DataFile});
  EXPECT_EQ(p.forms.StatusMessage, StatusText::InvalidEntries);
  EXPECT_TRUE(p.forms.StatusDirty);
  EXPECT_FALSE(p.files.DataFileOpen);
  EXPECT_FALSE(p.files.DataFile.IsOpen());
}

TEST(ControlOptions, EmptyDataFileNameShowsTheMarkAndStatusOnTheNextEdit) {
  // The whole form: the second edit shows the refusal, then the script runs out.
  Harness h("<ENTER>");
  // Calls OptionsForm and not a single attempt, because the mark and the message of a refusal are
  // painted by the edit that follows it. The only ENTER is spent on the first edit.
  int code = h.Run([](Program& p) {
    LoadResources(p);
    uint8_t key = 0;
    OptionsForm(p, key, false);
  });
  EXPECT_EQ(code, 254);
  Program& p = h.program();
  auto shots = h.Snapshots();
  ASSERT_FALSE(shots.empty());
  const test::Snapshot& last = shots.back();  // the screen when the next key was wanted
  std::string message = " Os Campos Indicados Contem Dados Invalidos ";
  // substr counts from 0 and Attribute from 1, so offset 17 and column 18 are the same cell. The
  // 44 characters fill columns 18 to 61.
  EXPECT_EQ(last.RowCp437(25).substr(17, message.size()), message);
  for (size_t k = 0; k < message.size(); ++k) EXPECT_EQ(last.Attribute(25, 18 + static_cast<int>(k)), 0x70);
  int row = p.forms.ItemRow[OptionsItem::DataFile];
  // The mark stands in the first cell to the right of the field: a field of width 32 that began in
  // column 10 would end in column 41 and have its mark in column 42.
  int markCol = p.forms.ItemCol[OptionsItem::DataFile] + p.forms.ItemWidth[OptionsItem::DataFile];
  // 0x11 is the left-pointing triangle of code page 437. Row strings start at 0, hence the minus
  // 1; the attribute 0x87 is grey on black with the blink bit set.
  EXPECT_EQ(static_cast<uint8_t>(last.RowCp437(row)[static_cast<size_t>(markCol - 1)]), 0x11);
  EXPECT_EQ(last.Attribute(row, markCol), 0x87);
  ASSERT_FALSE(h.Tones().empty());
  EXPECT_EQ(h.Tones().back(), (test::Tone{900, 250}));
}

TEST(ControlOptions, MissingDataFileMarksItem1AndForcesHandEditing) {
  Harness h("NADA.CVD<ENTER>");
  AttemptResult r = RunAttempt(h, Nothing, Nothing);
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::DataFile});
  // These two flags work together: the retry flag records the refusal, and with the automatic
  // ENTER switched off the next attempt has to wait for the user.
  EXPECT_TRUE(p.cycle.OptionsRetry);
  EXPECT_FALSE(p.cycle.FormAutoEnter);
  EXPECT_FALSE(p.files.DataFileOpen);
  EXPECT_FALSE(p.files.DataFile.IsOpen());
}

TEST(ControlOptions, DirectoryAsDataFileIsRefusedNotFatal) {
  Harness h("PASTA<ENTER>");
  // The name exists on disk but is a folder. The attempt must treat it like a file that cannot be
  // found: item marked, nothing open, and the run still ending with 0.
  std::filesystem::create_directory(h.dir() / "PASTA");
  AttemptResult r = RunAttempt(h, Nothing, Nothing);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::DataFile});
  EXPECT_FALSE(h.program().files.DataFileOpen);
}

TEST(ControlOptions, EscEndsTheProgramWithoutTestingFurther) {
  Harness h("<ESC>");
  // Pen "9" would be marked if the entries were tested. That it stays unmarked shows that ESC
  // leaves the attempt before that point.
  AttemptResult r = RunAttempt(h, Nothing, [](Program& p) { SetText(p, OptionsText::Pen(1), "9"); });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(h.program().forms.ItemInvalid[OptionsItem::Pen(1)]);
  EXPECT_FALSE(h.program().files.DataFileOpen);
}

// Later passes: the file is open and the priming pass has told which charts it holds.
void SecondPassOfSmallFile(Program& p) {
  // The file must already be in the harness folder, so each test writes DADOS.CVD before it gets
  // here.
  p.files.DataFile.Open("DADOS.CVD", 6144);
  p.files.DataFileOpen = true;
  // Padded to 32 characters, the form in which the first pass leaves the name.
  p.options.DataFileName = "DADOS.CVD" + std::string(23, ' ');
  p.cycle.CycleCount = 2;
  for (int n = 1; n <= 20; ++n) {
    p.options.ChartListSingle[n] = static_cast<int16_t>(n);
    p.options.ChartListBatch[n] = static_cast<int16_t>(n);
    p.options.ChartListed[n] = true;
    // Matches SmallDataFile: only charts 1 and 3 exist, while all twenty are listed. The two
    // tables differ on purpose, as several tests depend on charts that are listed but absent.
    p.cycle.ChartExists[n] = n == 1 || n == 3;
  }
  // The reverse of the default "12345", so a test can tell pens restored from the saved copy from
  // pens set to their defaults.
  p.options.CurvePenSaved = "54321";
}

TEST(ControlOptions, SecondPassIsAcceptedWithoutKeysAndShowsThePresentCharts) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  std::vector<int16_t> shown;
  int16_t shownChart = 0;
  // The hook changes nothing; it copies the list and chart entries between the fill and the
  // attempt, which is the only moment to see what the fill alone produced.
  AttemptResult r = RunAttempt(h, SecondPassOfSmallFile, [&](Program& p) {
    for (int slot = 1; slot <= 20; ++slot) shown.push_back(ListEntry(p, slot));
    shownChart = ChartEntry(p);
  });
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(p.cycle.FormAutoEnter);
  EXPECT_FALSE(p.cycle.SkipChartOnce);
  EXPECT_EQ(shownChart, 1);
  // Slot n shows chart n while it is present; the others hold 0, which the paint turns into
  // the blank -1.
  for (int slot = 1; slot <= 20; ++slot)
    EXPECT_EQ(shown[static_cast<size_t>(slot - 1)], slot == 1 || slot == 3 ? slot : -1) << slot;
  // The fill puts the saved pens into the form and the attempt takes them back from there, so
  // "54321" survives the round trip.
  EXPECT_EQ(p.options.CurvePen.str(), "54321");
  EXPECT_FALSE(p.cycle.ChartChanged);
}

TEST(ControlOptions, SecondPassWithAnAbsentChartMarksItem2AndFocusesIt) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(h, SecondPassOfSmallFile, [](Program& p) {
    // Chart 2 lies within 1 to 20 and would pass on the first pass; it is refused now because
    // ChartExists is false for it.
    ChartEntry(p) = 2;
    // Puts the focus on another item first, so that finding it on the chart item afterwards proves
    // that the attempt moved it.
    p.forms.CurrentItem = OptionsItem::DataFile;
  });
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::Chart});
  EXPECT_EQ(p.forms.CurrentItem, OptionsItem::Chart);
  EXPECT_TRUE(p.cycle.OptionsRetry);
  EXPECT_TRUE(p.cycle.ChartChanged);
  EXPECT_EQ(p.forms.StatusMessage, StatusText::InvalidEntries);
}

TEST(ControlOptions, ListedChartMissingFromTheFileIsRefused) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  // Slot 5 holds chart 2. The mark belongs to the slot that names the absent chart, so item
  // ListSlot(5) is expected and not ListSlot(2).
  AttemptResult r = RunAttempt(h, SecondPassOfSmallFile, [](Program& p) { ListEntry(p, 5) = 2; });
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::ListSlot(5)});
  EXPECT_TRUE(h.program().cycle.OptionsRetry);
}

TEST(ControlOptions, AfterARefusalTheSecondPassIsEditedByHand) {
  // The second attempt may not accept by itself: it waits for keys, and the script is over.
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  // Written out without RunAttempt, as both attempts have to run on the same program state: the
  // first refusal is what changes the behaviour of the second.
  int code = h.Run([](Program& p) {
    LoadResources(p);
    SecondPassOfSmallFile(p);
    FillOptionsForm(p);
    ChartEntry(p) = 2;
    bool unattended = false;
    // A failing ASSERT inside the lambda leaves only the lambda. The second attempt is then not
    // made and the exit code check below fails as well.
    ASSERT_FALSE(OptionsAttempt(p, p.cycle.FormKey, unattended));
    // Not expected to return: it asks for a key, the empty script has none, and the run ends with
    // 254.
    OptionsAttempt(p, p.cycle.FormKey, unattended);
  });
  EXPECT_EQ(code, 254);
  EXPECT_FALSE(h.program().cycle.FormAutoEnter);
}

// Whether an attempt waits for the user, accepts by itself or does not run the editor at all,
// from the cycle state it starts with. No keys are given: a wait ends the script (254).
enum class EditorRun { Waits, AcceptsByItself, NotRun };

// One cycle state and what the editor must do with it. The first five values are copied into the
// program or handed to the attempt before it starts.
struct EditorCase {
  const char* name;
  bool batch;
  // Set as an earlier refused attempt would have left it.
  bool retry;
  int cycleCount;
  bool unattended;
  bool autoEnterBefore;  // what the chart cycle or an earlier attempt left
  EditorRun expected;
};

class ControlOptionsEditor : public ::testing::TestWithParam<EditorCase> {};

TEST_P(ControlOptionsEditor, RunsAsTheCycleStateSays) {
  const EditorCase& c = GetParam();
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(
      h,
      [&](Program& p) {
        SecondPassOfSmallFile(p);
        // Has to follow SecondPassOfSmallFile, which sets the count to 2 and would undo the value
        // of the case.
        p.cycle.CycleCount = static_cast<int16_t>(c.cycleCount);
        p.options.BatchMode = c.batch;
        p.cycle.OptionsRetry = c.retry;
        p.cycle.FormAutoEnter = c.autoEnterBefore;
        // Cleared so that a key of 0 after the attempt can only mean that the editor did not run.
        p.cycle.FormKey = 0;
      },
      Nothing, c.unattended);
  if (c.expected == EditorRun::Waits) {
    EXPECT_EQ(r.exitCode, 254);
    // A waiting attempt was cut off by the end of the script, so there is no outcome left to
    // check.
    return;
  }
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.accepted);
  // The editor gives the accept code; when it does not run the key keeps its value.
  EXPECT_EQ(h.program().cycle.FormKey, c.expected == EditorRun::NotRun ? 0 : keys::Accepted);
  // Accepting by itself and skipping the editor must both get by without asking for a key once;
  // each snapshot of kind "wait" would add 1 to the count.
  int waits = 0;
  for (const auto& s : h.Snapshots()) waits += s.kind == "wait";
  EXPECT_EQ(waits, 0);
}

// Pass 1 waits even when the flag it finds says to accept. Pass 2 accepts by itself unless a
// refusal came before. Pass 3 keeps the flag as found: false waits, true accepts. Batch mode
// accepts by itself even with that flag false, but a refusal brings the user back. An unattended
// batch skips the editor after a refusal on pass 3, yet on pass 2 the same state still waits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlOptionsEditor,
    ::testing::Values(
        EditorCase{"FirstPassEditedByHand", false, false, 1, false, true, EditorRun::Waits},
        EditorCase{"SecondPassAcceptedByItself", false, false, 2, false, false, EditorRun::AcceptsByItself},
        EditorCase{"SecondPassAfterARefusalEditedByHand", false, true, 2, false, true, EditorRun::Waits},
        EditorCase{"ThirdPassEditedByHand", false, false, 3, false, false, EditorRun::Waits},
        EditorCase{"ThirdPassKeepsTheChoiceItFinds", false, false, 3, false, true, EditorRun::AcceptsByItself},
        EditorCase{"BatchAcceptedByItself", true, false, 3, false, false, EditorRun::AcceptsByItself},
        EditorCase{"BatchAfterARefusalEditedByHand", true, true, 3, false, true, EditorRun::Waits},
        EditorCase{"UnattendedBatchAfterARefusalSkipsTheEditor", true, true, 3, true, false, EditorRun::NotRun},
        EditorCase{"UnattendedOnTheSecondPassStillEdits", true, true, 2, true, true, EditorRun::Waits}),
    testfiles::CaseName<EditorCase>);

TEST(ControlOptions, BatchModeStaysOnWhenNIsTypedLater) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(
      h,
      [](Program& p) {
        SecondPassOfSmallFile(p);
        p.options.BatchMode = true;
      },
      [](Program& p) { SetText(p, OptionsText::Batch, "N"); });
  // Typing "N" is neither refused nor obeyed: once on, batch mode is not switched off from the
  // form.
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(h.program().options.BatchMode);
  EXPECT_TRUE(r.accepted);
}

TEST(ControlOptions, ListEntry25RefusedOnALaterBatchPass) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(
      h,
      [](Program& p) {
        SecondPassOfSmallFile(p);
        p.options.BatchMode = true;
      },
      [](Program& p) { ListEntry(p, 3) = 25; });
  // Batch mode does not loosen the check of the list: 25 lies outside 1 to 20 and is marked in its
  // own slot, as on the first pass.
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::ListSlot(3)});
}

TEST(ControlOptions, BatchStepVisitsTheListedChartsThenEnds) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  std::vector<int> visited;
  std::vector<bool> unattended;
  int code = h.Run([&](Program& p) {
    LoadResources(p);
    SecondPassOfSmallFile(p);
    p.options.BatchMode = true;
    // Each turn is one full pass: the form is filled again and one attempt is made. The cursor
    // moves inside OptionsAttempt, so the loop only records where it went.
    for (int pass = 0; pass < 3; ++pass) {
      FillOptionsForm(p);
      bool flag = false;
      ASSERT_TRUE(OptionsAttempt(p, p.cycle.FormKey, flag));
      visited.push_back(p.cycle.BatchCursor);
      unattended.push_back(flag);
      // Beyond 20 the cursor no longer names a chart, so it is compared with the current chart
      // only while it is a valid number.
      if (p.cycle.BatchCursor <= 20) {
        EXPECT_EQ(p.options.CurrentChart, p.cycle.BatchCursor);
      }
      // The chart cycle does not run here, so the count is moved on by hand to make the next turns
      // later passes.
      p.cycle.CycleCount = 3;
    }
  });
  ASSERT_EQ(code, 0);
  // Charts 2 and 4 to 20 are listed but absent and are stepped over: the cursor goes 1, 3 and then
  // 22, past the end of the list. Only that last step sets the unattended flag.
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 22}));
  EXPECT_EQ(unattended, (std::vector<bool>{false, false, true}));
}

TEST(ControlOptions, PassAfterTheBatchEndsTheProgram) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  h.WriteFile("CURVADOR.WRK", std::string(6144, '\0'));
  AttemptResult r = RunAttempt(
      h,
      [](Program& p) {
        SecondPassOfSmallFile(p);
        p.options.BatchMode = true;
        // The state that the last batch step leaves: cursor at 22 and, through the last argument
        // of RunAttempt, the unattended flag set.
        p.cycle.BatchCursor = 22;
        p.cycle.CycleCount = 4;
        p.files.EraseWorkFileAtExit = true;
      },
      Nothing, true);
  EXPECT_EQ(r.exitCode, 0);
  // An attempt that simply returned would also give exit code 0; the erased work file is what
  // shows that the program went through its exit.
  EXPECT_FALSE(h.FileExists("CURVADOR.WRK"));
}

TEST(ControlOptions, SwitchingToAnotherFileReturnsAtOnce) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  h.WriteFile("OUTRO.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(
      h,
      [](Program& p) {
        SecondPassOfSmallFile(p);
        p.cycle.CycleCount = 3;
        p.cycle.FormAutoEnter = true;  // accept without keys, as if the user pressed ENTER
      },
      [](Program& p) {
        SetText(p, OptionsText::DataFile, "OUTRO.CVD");
        // Out of range, so it would be refused if the entries were tested. The attempt must return
        // as soon as the new file is open.
        SetText(p, OptionsText::Pen(1), "7");  // not tested on a switch
        p.forms.CurrentItem = OptionsItem::Chart;
      });
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(p.cycle.DataFileSwitched);
  EXPECT_TRUE(p.cycle.DataFileChanged);
  // The count goes back to 1, so the new file is treated as on a first pass.
  EXPECT_EQ(p.cycle.CycleCount, 1);
  EXPECT_TRUE(p.files.DataFileOpen);
  EXPECT_EQ(p.options.DataFileName.str().substr(0, 9), "OUTRO.CVD");
  // The pens are saved even though they were not tested: the fill gave 5, 4, 3, 2, 1 and the typed
  // 7 replaced the first of them.
  EXPECT_EQ(p.options.CurvePenSaved.str(), "74321");
  EXPECT_TRUE(r.marked.empty());
}

TEST(ControlOptions, FailedSwitchLeavesNoFileOpenAndMarksItem1) {
  Harness h("");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  AttemptResult r = RunAttempt(
      h,
      [](Program& p) {
        SecondPassOfSmallFile(p);
        p.cycle.CycleCount = 3;
        p.cycle.FormAutoEnter = true;
      },
      [](Program& p) {
        SetText(p, OptionsText::DataFile, "NADA.CVD");
        p.forms.CurrentItem = OptionsItem::Chart;
      });
  ASSERT_EQ(r.exitCode, 0);
  Program& p = h.program();
  EXPECT_FALSE(r.accepted);
  EXPECT_FALSE(p.cycle.DataFileSwitched);
  EXPECT_EQ(r.marked, std::set<int>{OptionsItem::DataFile});
  // The old file is given up before the new one is known to open, so after a failure neither is
  // open. The refusal then leaves it to the user to type a usable name.
  EXPECT_FALSE(p.files.DataFileOpen);
  EXPECT_TRUE(p.cycle.OptionsRetry);
}

// Emptying the name while a file is open, then typing another name, must reach the other file.
TEST(ControlOptions, NameTypedAfterAnEmptyNameSwitchesFiles) {
  // The attempt after the refused one waits for the user: ENTER.
  Harness h("<ENTER>");
  h.WriteFile("DADOS.CVD", SmallDataFile());
  h.WriteFile("OUTRO.CVD", SmallDataFile());
  int code = h.Run([](Program& p) {
    LoadResources(p);
    SecondPassOfSmallFile(p);
    p.cycle.CycleCount = 3;
    FillOptionsForm(p);
    p.forms.CurrentItem = OptionsItem::Chart;
    bool unattended = false;
    // Lets the first attempt accept the blank name without using up the single ENTER of the
    // script, which the second attempt needs.
    p.cycle.FormAutoEnter = true;
    // 32 blanks fill the whole name field, which is what an emptied entry looks like in the value
    // table.
    SetText(p, OptionsText::DataFile, std::string(32, ' '));
    ASSERT_FALSE(OptionsAttempt(p, p.cycle.FormKey, unattended));
    SetText(p, OptionsText::DataFile, "OUTRO.CVD");
    ASSERT_TRUE(OptionsAttempt(p, p.cycle.FormKey, unattended));
  });
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(h.program().cycle.DataFileSwitched);
  EXPECT_EQ(h.program().options.DataFileName.str().substr(0, 9), "OUTRO.CVD");
}

}  // namespace
}  // namespace cv
