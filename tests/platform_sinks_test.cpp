// Printer and serial targets: files appended to, devices, commands, and failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/sinks.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::RunErrorOf;
using test::WriteBytes;

class SinkTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

TEST_F(SinkTest, FileTargetIsAppendedToAndCreated) {
  {
    auto sink = OpenByteSink("OUT.PRN", "LPT1");
    sink->Write("AB");
    sink->WriteByte(0x1B);
    sink->Close();
  }
  EXPECT_EQ(ReadBytes("OUT.PRN"), "AB\x1B");
  auto again = OpenByteSink("OUT.PRN", "LPT1");
  again->Write(std::string("\0\xFF", 2));
  again->Close();
  EXPECT_EQ(ReadBytes("OUT.PRN"), std::string("AB\x1B\0\xFF", 5));
}

TEST_F(SinkTest, BytesAreInTheFileAsSoonAsTheyAreWritten) {
  auto sink = OpenByteSink("NOW.PRN", "LPT1");
  sink->Write("\x1B@");
  EXPECT_EQ(ReadBytes("NOW.PRN"), "\x1B@");
}

TEST_F(SinkTest, CommandTargetGetsTheBytesThroughTheShell) {
  std::string bytes("IN;SP1;\0\x0C\xFF\r\n", 12);
  auto sink = OpenByteSink("|cat > 'piped out.bin'", "COM1");
  sink->Write(bytes);
  sink->Close();
  EXPECT_EQ(ReadBytes("piped out.bin"), bytes);
}

TEST_F(SinkTest, CommandThatFailsIsAWriteError) {
  auto sink = OpenByteSink("|exit 3", "COM2");
  auto stop = RunErrorOf([&] { sink->Close(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("COM2"), std::string::npos) << stop->detail;
}

TEST_F(SinkTest, CommandThatGoesAwayMakesTheWriteFailWithoutKillingTheProcess) {
  auto sink = OpenByteSink("|true", "COM1");
  std::string block(1 << 16, 'x');
  auto stop = RunErrorOf([&] {
    for (int i = 0; i < 64; ++i) sink->Write(block);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
}

TEST_F(SinkTest, CharacterDeviceIsWrittenAsItIs) {
  auto sink = OpenByteSink("/dev/null", "LPT1");
  sink->Write("any");
  sink->Close();
  // A full device refuses the bytes: the write error reaches the program.
  auto full = OpenByteSink("/dev/full", "LPT1");
  auto stop = RunErrorOf([&] { full->Write("x"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("/dev/full"), std::string::npos) << stop->detail;
}

TEST_F(SinkTest, TargetThatCannotBeOpenedNamesPortAndTarget) {
  std::filesystem::create_directory("folder");
  struct Case {
    std::string target;
    int code;
  };
  for (const Case& c : {Case{"missing/LPT1.PRN", 2}, Case{"folder", 5}, Case{"", 2}}) {
    auto stop = RunErrorOf([&] { OpenByteSink(c.target, "LPT1"); });
    ASSERT_TRUE(stop) << c.target;
    EXPECT_EQ(stop->code, c.code) << c.target;
    EXPECT_NE(stop->detail.find("LPT1"), std::string::npos) << stop->detail;
    EXPECT_NE(stop->detail.find("'" + c.target + "'"), std::string::npos) << stop->detail;
  }
}

class NoFrontend : public Frontend {
 public:
  void WaitForKey(Platform&) override {}
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

TEST_F(SinkTest, PlatformOpensPrinterOnceAndSerialPortsOnTheirTargets) {
  PortTargets targets;
  targets.lpt1 = "printer.out";
  targets.com2 = "plotter2.out";
  {
    Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
    EXPECT_FALSE(std::filesystem::exists("printer.out"));
    p.OpenPrinter();
    EXPECT_TRUE(std::filesystem::exists("printer.out"));
    p.printer().Write("P1");
    p.OpenPrinter();  // already open: the same channel
    p.printer().Write("P2");
    auto com1 = p.OpenSerial("COM1");
    com1->Write("IN;");
    com1->Close();
    auto com2 = p.OpenSerial("COM2");
    com2->Write("SP2;");
    com2->Close();
  }
  EXPECT_EQ(ReadBytes("printer.out"), "P1P2");
  EXPECT_EQ(ReadBytes("COM1.PLT"), "IN;");
  EXPECT_EQ(ReadBytes("plotter2.out"), "SP2;");
}

TEST_F(SinkTest, PrinterOnAFailingTargetStopsAtStart) {
  PortTargets targets;
  targets.lpt1 = "no/such/dir/LPT1.PRN";
  Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
  auto stop = RunErrorOf([&] { p.OpenPrinter(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 2);
}

}  // namespace
}  // namespace cv
