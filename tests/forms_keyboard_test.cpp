// Waiting for one key of a list, discarding type-ahead and the error beep.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

struct AllowedCase {
  const char* name;
  std::vector<uint8_t> allowed;
  std::string keys;
  uint8_t returned;
  // Each script gets two <ESC> keys appended, so 2 here means the read stopped at the accepted key
  // and took nothing behind it.
  int keysLeft;
};

class FormsAllowedKey : public FormsTest, public ::testing::WithParamInterface<AllowedCase> {};

TEST_P(FormsAllowedKey, ReturnsTheFirstKeyOfTheList) {
  const AllowedCase& c = GetParam();
  Keys(c.keys + "<ESC><ESC>");
  h->Run([&](Program& p) {
    p.forms.AllowedKeyCount = static_cast<uint8_t>(c.allowed.size());
    // The list counts from 1 while the vector counts from 0, hence the shift; an empty list only
    // sets the count to 0, and then any key is accepted.
    for (size_t k = 0; k < c.allowed.size(); ++k) p.forms.AllowedKeys[static_cast<int>(k) + 1] = c.allowed[k];
    EXPECT_EQ(ReadAllowedKey(p.forms, p.platform.keyboard), c.returned) << c.name;
  });
  EXPECT_EQ(h->frontend().keysLeft(), static_cast<size_t>(c.keysLeft)) << c.name;
  // Keys that are not in the list are dropped without a tone.
  EXPECT_TRUE(h->Tones().empty()) << c.name;
}

// One byte stands for both a character and an extended key: 59 is ';' and F1, 65 is 'A' and F7, so
// a list entry matches either. 'a' is 97 and is passed over in the cases that allow 65.
INSTANTIATE_TEST_SUITE_P(
    Lists, FormsAllowedKey,
    ::testing::Values(AllowedCase{"semicolonIsF1", {59}, "x;", 59, 2}, AllowedCase{"F1Itself", {59}, "x<F1>", 59, 2},
                      AllowedCase{"capitalAIsF7", {65}, "aA", 65, 2}, AllowedCase{"smallANotF7", {65}, "a<F7>", 65, 2},
                      AllowedCase{"titleF3", {27, 13, 61, 63}, "<F1>=", 61, 2},
                      AllowedCase{"titlePressedF3", {27, 13, 61, 63}, "<F1><F3>", 61, 2},
                      AllowedCase{"titleEnter", {27, 13, 61, 63}, "b<ENTER>", 13, 2},
                      AllowedCase{"emptyListTakesAnyKey", {}, "q", 'q', 2},
                      AllowedCase{"emptyListExtendedKey", {}, "<PGDN>", 81, 2},
                      AllowedCase{"fullList", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}, "a<LF>", 10, 2}),
    testfiles::CaseName<AllowedCase>);

class FormsKeyboard : public FormsTest {};

TEST_F(FormsKeyboard, ErrorBeepSoundsNineHundredHertzForAQuarterSecond) {
  Run([](Program& p) {
    Speaker speaker(p.platform);
    ErrorBeep(speaker);
  });
  ASSERT_EQ(h->Tones().size(), 1u);
  EXPECT_EQ(h->Tones()[0], (Tone{900, 250}));
}

TEST_F(FormsKeyboard, FlushKeyboardDiscardsQueuedKeysWithoutWaiting) {
  int code = Run([](Program& p) {
    p.platform.keyboard.Push('a');
    p.platform.keyboard.PushExtended(59);
    FlushKeyboard(p.platform.keyboard);
    EXPECT_TRUE(p.platform.keyboard.Empty());
    FlushKeyboard(p.platform.keyboard);
  });
  EXPECT_EQ(code, 0);
  // A count of 0 shows that the flush, even the second one on an empty queue, returns without
  // asking the front end for a key.
  EXPECT_EQ(h->frontend().waits(), 0);
}

}  // namespace
}  // namespace cv::test
