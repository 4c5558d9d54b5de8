// Video memory offsets and the keyboard queue.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/platform.h"
#include "support/expect_error.h"

namespace cv {
namespace {

using test::RunErrorOf;

// Checks how a row and column become an offset in video memory, and how the keyboard queue works
// with the frontend. The screen has 25 rows of 80 cells, 2000 in all, with rows and columns
// counted from 1. In the keyboard tests a read takes a byte from the queue and, when that is
// empty, has the frontend push the next scripted key; the frontend's counters show how often that
// happened.
TEST(PlatformVideoMemory, OffsetsRunAlongRowsAndOnIntoTheNext) {
  struct Case {
    int row, col, offset;
  };
  // The offset is (row - 1) * 80 + col - 1: row 12, column 30 gives 880 + 29 = 909. A column past
  // 80 is valid while the result stays below 2000, as with row 24, column 160, which is 1840 + 159
  // = 1999.
  for (const Case& c : {Case{1, 1, 0}, Case{1, 80, 79}, Case{1, 81, 80}, Case{2, 1, 80}, Case{12, 30, 909},
                        Case{25, 1, 1920}, Case{25, 80, 1999}, Case{24, 160, 1999}}) {
    EXPECT_EQ(VideoMemory::Offset(c.row, c.col), c.offset) << c.row << "," << c.col;
  }
}

TEST(PlatformVideoMemory, OffsetsOutsideTheScreenAreRangeErrors) {
  struct Case {
    int row, col;
  };
  // These land just outside 0 to 1999 or further off: row 1, column 0 gives -1, and row 25, column
  // 81 gives 2000.
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{25, 81}, Case{26, 1}, Case{-3, 5}, Case{1, 2001}}) {
    auto stop = RunErrorOf([&] { VideoMemory::Offset(c.row, c.col); });
    ASSERT_TRUE(stop) << c.row << "," << c.col;
    EXPECT_EQ(stop->code, 201);
  }
  VideoMemory v;
  v.at(1, 81).ch = 'X';
  EXPECT_EQ(v.at(2, 1).ch, 'X');
}

// Hands out one scripted key per wait and records what the keyboard asked for.
class ScriptedFrontend : public Frontend {
 public:
  explicit ScriptedFrontend(std::vector<std::vector<uint8_t>> keys) : keys_(std::move(keys)) {}
  void WaitForKey(Platform& p) override {
    ++waits;
    // Ends a test that reads more keys than it scripted; returning without a key would leave the
    // reader waiting on an empty queue.
    if (next_ >= keys_.size()) throw ProgramExit{254};
    for (uint8_t b : keys_[next_++]) p.keyboard.Push(b);
  }
  bool KeyWaiting(Platform&) override { return next_ < keys_.size(); }
  // Counts the call but keeps the scripted keys, so they can still be read after a flush.
  void DiscardTypeAhead(Platform&) override { ++discards; }
  void Tone(Platform&, int, int) override {}
  int waits = 0;
  int discards = 0;

 private:
  std::vector<std::vector<uint8_t>> keys_;
  size_t next_ = 0;
};

struct PlatformKeyboard : ::testing::Test {
  ScriptedFrontend* frontend = nullptr;
  std::unique_ptr<Platform> platform;
  void Make(std::vector<std::vector<uint8_t>> keys) {
    auto f = std::make_unique<ScriptedFrontend>(std::move(keys));
    // Taken before the move. The object stays where it is, so the pointer remains valid while
    // `platform` owns the frontend.
    frontend = f.get();
    platform = std::make_unique<Platform>(std::move(f), PortTargets{}, VideoAdapter::Vga);
  }
};

TEST_F(PlatformKeyboard, ReadWaitsOnlyWhenTheQueueIsEmpty) {
  // The second key is an extended one: a zero byte, then its code, both pushed by a single wait.
  Make({{'a'}, {0, 59}});
  EXPECT_EQ(platform->keyboard.ReadByte(), 'a');
  EXPECT_EQ(frontend->waits, 1);
  EXPECT_EQ(platform->keyboard.ReadByte(), 0);
  EXPECT_EQ(platform->keyboard.ReadByte(), 59);
  EXPECT_EQ(frontend->waits, 2) << "an extended key is one wait";
  EXPECT_THROW(platform->keyboard.ReadByte(), ProgramExit);
}

TEST_F(PlatformKeyboard, WaitUntilKeyPressedLeavesTheKeyQueued) {
  Make({{'z'}});
  platform->keyboard.WaitUntilKeyPressed();
  EXPECT_EQ(frontend->waits, 1);
  platform->keyboard.WaitUntilKeyPressed();
  EXPECT_EQ(frontend->waits, 1) << "a key is already there";
  EXPECT_EQ(platform->keyboard.ReadByte(), 'z');
  EXPECT_EQ(frontend->waits, 1);
}

TEST_F(PlatformKeyboard, KeyWaitingSeesQueueAndFrontend) {
  Make({{'q'}});
  EXPECT_TRUE(platform->keyboard.KeyWaiting());
  platform->keyboard.WaitUntilKeyPressed();
  // The script is used up by now, so this answer comes from the queue; before the wait it came
  // from the frontend.
  EXPECT_TRUE(platform->keyboard.KeyWaiting());
  platform->keyboard.ReadByte();
  EXPECT_FALSE(platform->keyboard.KeyWaiting());
}

TEST_F(PlatformKeyboard, FlushEmptiesTheQueueAndDiscardsTypeAhead) {
  Make({{'x'}});
  platform->keyboard.Push('1');
  platform->keyboard.PushExtended(72);
  platform->keyboard.Flush();
  EXPECT_TRUE(platform->keyboard.Empty());
  EXPECT_EQ(frontend->discards, 1);
  EXPECT_EQ(frontend->waits, 0) << "flushing never waits";
  // Had the flush left '1' in the queue, it would come out here before 'x'.
  EXPECT_EQ(platform->keyboard.ReadByte(), 'x');
}

}  // namespace
}  // namespace cv
