// Buffered printer and serial ports: bytes go out in blocks, all of them at the flush points
// (a Flush, a key wait, the end of the run, after an error too), and a failed block is reported
// where it fails and never sent again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/run_until_exit.h"
#include "platform/machine/platform.h"
#include "platform/ports/sinks.h"
#include "platform/system/run_error.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::RunErrorOf;

// What a sink behind the buffer got: one entry per write.
struct Received {
  std::vector<std::string> writes;
  int flushes = 0;
  int closes = 0;
  bool failing = false;  // every write fails while set
  // Joins the writes, so a test can compare content without fixing where the blocks were cut.
  std::string All() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }
};

// Keeps its record in a Received outside itself, because the buffer owns the sink and the tests
// still read the record after both are gone.
class RecordingSink : public ByteSink {
 public:
  explicit RecordingSink(Received& r) : r_(r) {}
  void Write(std::string_view bytes) override {
    // Stops before the bytes are recorded, so a refused block leaves no trace in All().
    if (r_.failing) RunError(DiskWriteError, "test target: write failed");
    r_.writes.emplace_back(bytes);
  }
  void Flush() override { ++r_.flushes; }
  void Close() override { ++r_.closes; }

 private:
  Received& r_;
};

// The Received must outlive the returned sink, whose destruction can still write to it; the tests
// therefore declare it first.
std::unique_ptr<ByteSink> Buffered(Received& r, size_t blockSize) {
  return MakeBufferedSink(std::make_unique<RecordingSink>(r), blockSize);
}

TEST(PlatformBufferedSink, GivesTheSameBytesInFullBlocksAndTheRestAtEachFlush) {
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(12);
  for (int round = 0; round < 300; ++round) {
    const size_t block = std::uniform_int_distribution<size_t>(1, 120)(random);
    Received r;
    auto sink = Buffered(r, block);
    std::string written;
    for (int step = 0; step < 60; ++step) {
      const size_t before = r.writes.size();
      if (random() % 7 == 0) {
        sink->Flush();
        EXPECT_EQ(r.All(), written) << "a flush sends everything written";
        // No new write is also right here, when nothing was held.
        EXPECT_LE(r.writes.size(), before + 1);
        continue;
      }
      // From nothing to three blocks, so that empty, partial and block-spanning writes all occur.
      std::string bytes(std::uniform_int_distribution<size_t>(0, 3 * block)(random), '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      if (bytes.size() == 1)
        sink->WriteByte(static_cast<uint8_t>(bytes[0]));
      else
        sink->Write(bytes);
      written += bytes;
      const std::string sent = r.All();
      ASSERT_EQ(written.compare(0, sent.size(), sent), 0) << "the bytes keep their order";
      // What is held back stays below one block. With a block of 10 and an empty buffer, 25 bytes
      // may go out as one write of 20 or of 25, but not as 10 and 10.
      EXPECT_LT(written.size() - sent.size(), block) << "no full block is held back";
      ASSERT_LE(r.writes.size(), before + 1) << "one write at most per call";
      if (r.writes.size() > before) {
        EXPECT_GE(r.writes.back().size(), block) << "only full blocks before a flush";
      }
    }
    sink->Close();
    EXPECT_EQ(r.All(), written);
    EXPECT_EQ(r.closes, 1);
  }
}

TEST(PlatformBufferedSink, AFailedBlockIsReportedWhereItFailsAndNeverSentAgain) {
  Received r;
  auto sink = Buffered(r, 8);
  sink->Write("abc");
  r.failing = true;
  // The write that fills the block is the one that fails.
  auto stop = RunErrorOf([&] { sink->Write("defgh"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, DiskWriteError);
  // The flush after output that failed reports it too.
  sink->Write("ij");
  // Two bytes do not fill a block of 8, so the write above passes and this flush is the first to
  // meet the failing target.
  stop = RunErrorOf([&] { sink->Flush(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, DiskWriteError);
  r.failing = false;
  sink->Write("kl");
  sink->Flush();
  // The target works again, yet neither "abcdefgh" nor "ij" turns up: each was dropped when its
  // own write failed.
  EXPECT_EQ(r.All(), "kl");
}

TEST(PlatformBufferedSink, WhatIsLeftGoesOutAtCloseAndAtItsEndUnlessAWriteFailed) {
  {
    Received r;
    // The temporary buffer is destroyed at the end of this statement, so the next line already
    // sees what its destructor sent.
    Buffered(r, 100)->Write("abc");
    EXPECT_EQ(r.All(), "abc") << "sent when the buffer ends without a close";
  }
  {
    Received r;
    auto sink = Buffered(r, 100);
    sink->Write("abc");
    sink->Close();
    EXPECT_EQ(r.All(), "abc");
    EXPECT_EQ(r.closes, 1);
  }
  {
    Received r;
    auto sink = Buffered(r, 4);
    r.failing = true;
    EXPECT_TRUE(RunErrorOf([&] { sink->Write("abcd"); }));
    r.failing = false;
    sink->Write("ef");
    // An explicit Flush after a failure did send later bytes in the test above; Close and the
    // destructor do not try, so "ef" is dropped.
    sink->Close();
    sink.reset();
    EXPECT_EQ(r.All(), "") << "a target that failed gets nothing more";
    EXPECT_EQ(r.closes, 1) << "but it is still closed";
  }
  {
    Received r;
    auto sink = Buffered(r, 100);
    sink->Write("abc");
    r.failing = true;
    EXPECT_TRUE(RunErrorOf([&] { sink->Close(); }));
    r.failing = false;
    // The target accepts writes again, so a second attempt by the destructor would show up in the
    // record.
    sink.reset();
    EXPECT_EQ(r.All(), "") << "the end does not send again what the close could not";
  }
}

class PlatformPorts : public ::testing::Test {
 protected:
  // Must stay ahead of `here`, which is built from its path and, destroyed first, ends while the
  // folder still exists.
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

// Calls `atWait` at every key wait and then queues a key.
class WatchingFrontend : public Frontend {
 public:
  std::function<void()> atWait;
  void WaitForKey(Platform& p) override {
    if (atWait) atWait();
    // The queued key is what lets the waiting read finish.
    p.keyboard.Push('x');
  }
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

// Tells a file that was not made from one that is still empty.
std::string FileBytes(const std::string& name) {
  return std::filesystem::exists(name) ? ReadBytes(name) : std::string("(none)");
}

TEST_F(PlatformPorts, EveryKeyWaitFindsThePrinterAndTheOpenSerialPortsWritten) {
  PortTargets targets;
  targets.lpt1 = "printer.out";
  targets.com2 = "plotter.out";
  auto frontend = std::make_unique<WatchingFrontend>();
  // Taken before the move; it stays valid while the platform that now owns the front-end lives.
  WatchingFrontend& watch = *frontend;
  Platform p(std::move(frontend), targets, VideoAdapter::Vga);
  std::vector<std::string> seen;
  watch.atWait = [&] { seen.push_back(FileBytes("printer.out") + "|" + FileBytes("plotter.out")); };
  p.OpenPrinter();
  p.printer().Write("\x1B@");
  auto plotter = p.OpenSerial("COM2");
  plotter->Write("IN;");
  EXPECT_EQ(FileBytes("printer.out") + "|" + FileBytes("plotter.out"), "(none)|")
      << "both are buffered (the printer file is made at its first byte)";
  p.keyboard.ReadByte();
  p.printer().WriteByte(12);
  plotter->Write("SP1;");
  // Waits without taking the key, so the read after it finds one queued and adds no entry to
  // `seen`.
  p.keyboard.WaitUntilKeyPressed();
  p.keyboard.ReadByte();  // the key is queued: no wait
  plotter->Close();
  // The next key wait runs with this port gone, so the platform must no longer try to flush it.
  plotter.reset();
  p.printer().Write("end");
  p.keyboard.ReadByte();
  // Three waits give three entries; the byte 12 written to the printer appears as \f.
  EXPECT_EQ(seen, (std::vector<std::string>{"\x1B@|IN;", "\x1B@\f|IN;SP1;", "\x1B@\fend|IN;SP1;"}));
}

TEST_F(PlatformPorts, AFailedWriteStopsTheKeyWaitAfterIt) {
  PortTargets targets;
  // A Linux device that opens normally and fails each write as if the disk were full.
  targets.lpt1 = "/dev/full";
  auto frontend = std::make_unique<WatchingFrontend>();
  WatchingFrontend& watch = *frontend;
  Platform p(std::move(frontend), targets, VideoAdapter::Vga);
  bool waited = false;
  watch.atWait = [&] { waited = true; };
  // One byte stays in the buffer, so the failure comes to light only when the read flushes the
  // ports.
  p.printer().Write("x");
  auto stop = RunErrorOf([&] { p.keyboard.ReadByte(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, DiskWriteError);
  EXPECT_NE(stop->detail.find("LPT1 target '/dev/full': write failed"), std::string::npos) << stop->detail;
  EXPECT_FALSE(waited) << "the user is not asked for a key after output that failed";
}

// The cases below ask for no key; a wait would throw out of the body instead of hanging.
class NoFrontend : public Frontend {
 public:
  void WaitForKey(Platform&) override { throw ProgramExit{254}; }
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

TEST_F(PlatformPorts, TheEndOfTheRunSendsWhatThePortsHoldAndReportsAFailureAfterANormalEnd) {
  struct Case {
    std::string lpt1, com1;
    int endCode;   // how the body ends: 0 returns, otherwise that run-time error
    int exitCode;  // what the run gives
  };
  // A failed flush decides the code only after a normal end: /dev/full with 0 gives
  // DiskWriteError, but with RangeCheckError the body's own error stands.
  const Case cases[] = {
      {"printer.out", "plotter.out", 0, 0},
      {"printer.out", "plotter.out", RangeCheckError, RangeCheckError},
      {"/dev/full", "plotter.out", 0, DiskWriteError},
      {"printer.out", "/dev/full", 0, DiskWriteError},
      {"/dev/full", "plotter.out", RangeCheckError, RangeCheckError},
      {"printer.out", "/dev/full", FileNotFound, FileNotFound},
  };
  for (const Case& c : cases) {
    // Output left by the previous case would otherwise satisfy the checks of this one.
    std::filesystem::remove("printer.out");
    std::filesystem::remove("plotter.out");
    PortTargets targets;
    targets.lpt1 = c.lpt1;
    targets.com1 = c.com1;
    Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
    // The port outlives the run, as the plotter port of a Program that stopped in a plot does.
    std::unique_ptr<ByteSink> plotter;
    int code = RunUntilExit(p, [&] {
      p.OpenPrinter();
      p.printer().Write("\x1B@");
      plotter = p.OpenSerial("COM1");
      plotter->Write("IN;");
      if (c.endCode != 0) RunError(c.endCode, "stopped");
    });
    EXPECT_EQ(code, c.exitCode) << c.lpt1 << " " << c.com1 << " " << c.endCode;
    // Checked also when the other port is /dev/full: one port's failure must not keep the other's
    // bytes back.
    if (c.lpt1 == "printer.out") {
      EXPECT_EQ(FileBytes("printer.out"), "\x1B@") << c.com1 << " " << c.endCode;
    }
    // The port is still open here, so these bytes were sent by the end of the run and not by the
    // sink's destructor.
    if (c.com1 == "plotter.out") {
      EXPECT_EQ(FileBytes("plotter.out"), "IN;") << c.lpt1 << " " << c.endCode;
    }
  }
}

}  // namespace
}  // namespace cv
