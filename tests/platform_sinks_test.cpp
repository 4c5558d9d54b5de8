// Printer and serial targets: files appended to, devices, commands, named pipes, failures and
// time-outs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/machine/platform.h"
#include "platform/ports/sinks.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::RunErrorOf;
using test::WriteBytes;

// Opens byte sinks on files, devices, shell commands and named pipes, then checks the bytes that
// arrive or the error code and text raised when they can't. Each test works in its own temporary
// directory, so the relative names used as targets land there. The earlier tests call OpenByteSink
// directly with a target, a port name for messages and sometimes a time limit; the later ones go
// through Platform, which takes its targets and limit from PortTargets. RunErrorOf runs a call and
// gives back its error, or nothing if there was none, so it serves to check success as well as
// failure.
class PlatformSink : public ::testing::Test {
 protected:
  // Must stay above `here`, which is built from its path. Members are destroyed in reverse order,
  // so the change of directory ends before the directory object goes.
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

TEST_F(PlatformSink, FileTargetIsAppendedToAndCreated) {
  {
    auto sink = OpenByteSink("OUT.PRN", "LPT1");
    sink->Write("AB");
    sink->WriteByte(0x1B);
    sink->Close();
  }
  EXPECT_EQ(ReadBytes("OUT.PRN"), "AB\x1B");
  auto again = OpenByteSink("OUT.PRN", "LPT1");
  // The length is given because a plain C string would end at the zero byte and write nothing.
  again->Write(std::string("\0\xFF", 2));
  again->Close();
  // Three bytes from the first sink, then two from the second: opening an existing file keeps what
  // it holds.
  EXPECT_EQ(ReadBytes("OUT.PRN"), std::string("AB\x1B\0\xFF", 5));
}

TEST_F(PlatformSink, BytesAreInTheFileAsSoonAsTheyAreWritten) {
  auto sink = OpenByteSink("NOW.PRN", "LPT1");
  sink->Write("\x1B@");
  // Read while the sink is still open, so bytes held back in a buffer until Close would fail here.
  EXPECT_EQ(ReadBytes("NOW.PRN"), "\x1B@");
}

TEST_F(PlatformSink, CommandTargetGetsTheBytesThroughTheShell) {
  std::string bytes("IN;SP1;\0\x0C\xFF\r\n", 12);
  // The leading bar marks a command. The redirection and the quoted name with a blank work only if
  // a shell interprets the rest.
  auto sink = OpenByteSink("|cat > 'piped out.bin'", "COM1");
  sink->Write(bytes);
  // Close waits for the command to end; without that wait the file could be read before cat had
  // finished it.
  sink->Close();
  EXPECT_EQ(ReadBytes("piped out.bin"), bytes);
}

TEST_F(PlatformSink, CommandThatFailsIsAWriteErrorNamingHowItEnded) {
  struct Case {
    std::string target, why;
  };
  // The three ways to end: a plain exit status, the highest status after the input was consumed,
  // and a shell that sends itself SIGTERM, which is signal 15.
  for (const Case& c : {Case{"|exit 3", "command ended with status 3"},
                        Case{"|cat > /dev/null; exit 255", "command ended with status 255"},
                        Case{"|kill -TERM $$", "command ended by signal 15"}}) {
    auto sink = OpenByteSink(c.target, "COM2");
    auto stop = RunErrorOf([&] { sink->Close(); });
    ASSERT_TRUE(stop) << c.target;
    EXPECT_EQ(stop->code, 101);
    EXPECT_NE(stop->detail.find("COM2 target '" + c.target + "'"), std::string::npos) << stop->detail;
    EXPECT_NE(stop->detail.find(c.why), std::string::npos) << stop->detail;
    EXPECT_FALSE(RunErrorOf([&] { sink->Close(); })) << "closed once, reported once";
  }
}

// Bytes 0..255 over and over, more than any pipe holds at once.
std::string LargePattern() {
  std::string bytes(1 << 20, '\0');
  // Steps of 7 modulo 251 run through the values 0 to 250 before repeating, for example 0, 7, 14
  // and, at i = 36, 252 % 251 = 1. The period of 251 shares no factor with power-of-two block
  // sizes, so a block lost or written twice shifts the pattern and shows in the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

TEST_F(PlatformSink, LargeWritesReachACommandWhole) {
  std::string bytes = LargePattern();
  // The sleep keeps cat from reading at first, so the pipe fills and Write has to wait and go on
  // in pieces. The delay is far below the 5 s limit.
  auto sink = OpenByteSink("|sleep 0.1; cat > big.bin", "LPT1", std::chrono::seconds(5));
  sink->Write(bytes);
  sink->Write("end");
  sink->Close();
  EXPECT_EQ(ReadBytes("big.bin"), bytes + "end");
}

// Commands that never read. Their output goes elsewhere, so that a command left running holds
// none of the test's own descriptors.
const std::string NeverReads = "|exec sleep 5 > /dev/null 2>&1";

TEST_F(PlatformSink, CommandThatTakesNoDataTimesOut) {
  auto sink = OpenByteSink(NeverReads, "LPT1", std::chrono::milliseconds(200));
  // The write has to be larger than the pipe can hold: a short one would fit in the pipe and
  // succeed although nobody reads.
  auto stop = RunErrorOf([&] { sink->Write(LargePattern()); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("LPT1 target '" + NeverReads + "'"), std::string::npos) << stop->detail;
  EXPECT_NE(stop->detail.find("write timed out: no byte taken for 0.2 s"), std::string::npos) << stop->detail;
  EXPECT_FALSE(RunErrorOf([&] { sink->Close(); })) << "a target given up is not waited for again";
}

TEST_F(PlatformSink, CommandThatDoesNotEndAfterItsInputTimesOutOnClose) {
  auto sink = OpenByteSink(NeverReads, "COM1", std::chrono::milliseconds(250));
  // Three bytes fit in the pipe, so this write succeeds and the time-out comes from Close, which
  // waits for a command that sleeps far longer than 250 ms.
  sink->Write("IN;");
  auto stop = RunErrorOf([&] { sink->Close(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("COM1 target '" + NeverReads + "'"), std::string::npos) << stop->detail;
  EXPECT_NE(stop->detail.find("timed out after 0.25 s waiting for the command to end"), std::string::npos)
      << stop->detail;
}

TEST_F(PlatformSink, NamedPipeIsWrittenToItsReaderAndTimesOutWithoutOne) {
  ASSERT_EQ(::mkfifo("plotter.fifo", 0600), 0);
  // No reader yet: the open waits for one, then gives up.
  auto stop = RunErrorOf([&] { OpenByteSink("plotter.fifo", "COM1", std::chrono::milliseconds(300)); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("COM1 target 'plotter.fifo': timed out after 0.3 s waiting for a reader"),
            std::string::npos)
      << stop->detail;

  // O_NONBLOCK lets the read end open at once without a writer. A blocking open would hang, since
  // the writer is opened by this same thread just below.
  int reader = ::open("plotter.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // With a reader present the same open that timed out above now succeeds.
  auto sink = OpenByteSink("plotter.fifo", "COM1", std::chrono::milliseconds(200));
  sink->Write("IN;SP1;");
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_EQ(std::string(got, 7), "IN;SP1;");
  // A reader that takes nothing more: the write gives up.
  stop = RunErrorOf([&] { sink->Write(LargePattern()); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("timed out"), std::string::npos) << stop->detail;
  ::close(reader);
}

TEST_F(PlatformSink, CommandThatGoesAwayMakesTheWriteFailWithoutKillingTheProcess) {
  auto sink = OpenByteSink("|true", "COM1");
  std::string block(1 << 16, 'x');
  auto stop = RunErrorOf([&] {
    // Up to 64 blocks of 65536 bytes, 4 MiB, because the first ones may still fit in the pipe or
    // arrive before the command has ended. Writing to a pipe without a reader raises SIGPIPE,
    // which by default would end the whole test program instead of giving an error.
    for (int i = 0; i < 64; ++i) sink->Write(block);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
}

TEST_F(PlatformSink, CharacterDeviceIsWrittenAsItIs) {
  auto sink = OpenByteSink("/dev/null", "LPT1");
  sink->Write("any");
  sink->Close();
  // A full device refuses the bytes: the write error reaches the program.
  auto full = OpenByteSink("/dev/full", "LPT1");
  // The error has to come from Write itself, not from a later Close.
  auto stop = RunErrorOf([&] { full->Write("x"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("/dev/full"), std::string::npos) << stop->detail;
}

TEST_F(PlatformSink, TargetThatCannotBeOpenedNamesPortAndTarget) {
  std::filesystem::create_directory("folder");
  struct Case {
    std::string target;
    int code;
  };
  // A path through a missing directory gives 2, while a directory that exists but can't be written
  // as a file gives 5.
  for (const Case& c : {Case{"missing/LPT1.PRN", 2}, Case{"folder", 5}, Case{"", 2}}) {
    auto stop = RunErrorOf([&] { OpenByteSink(c.target, "LPT1"); });
    ASSERT_TRUE(stop) << c.target;
    EXPECT_EQ(stop->code, c.code) << c.target;
    EXPECT_NE(stop->detail.find("LPT1"), std::string::npos) << stop->detail;
    EXPECT_NE(stop->detail.find("'" + c.target + "'"), std::string::npos) << stop->detail;
  }
}

// Stands in where Platform needs a frontend but the test uses only ports. WaitForKey returns
// without queuing a key, so these tests must not read the keyboard.
class NoFrontend : public Frontend {
 public:
  void WaitForKey(Platform&) override {}
  bool KeyWaiting(Platform&) override { return false; }
  void Tone(Platform&, int, int) override {}
};

TEST_F(PlatformSink, PlatformOpensPrinterOnceAndSerialPortsOnTheirTargets) {
  PortTargets targets;
  targets.lpt1 = "printer.out";
  targets.com2 = "plotter2.out";
  {
    // The inner block ends the Platform before the files are compared: "P2" is written with
    // neither Flush nor ClosePrinter after it, and still has to be in printer.out by then.
    Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
    EXPECT_FALSE(std::filesystem::exists("printer.out"));
    p.OpenPrinter();
    EXPECT_FALSE(std::filesystem::exists("printer.out")) << "created at the first byte";
    p.printer().Write("P1");
    p.printer().Flush();  // the port is buffered: its first byte reaches the file at a flush
    EXPECT_TRUE(std::filesystem::exists("printer.out"));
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
  // No target was set for COM1, so its bytes go to the default file COM1.PLT.
  EXPECT_EQ(ReadBytes("COM1.PLT"), "IN;");
  EXPECT_EQ(ReadBytes("plotter2.out"), "SP2;");
}

TEST_F(PlatformSink, PlatformClosesThePrinterOnceAndReportsACommandThatFails) {
  PortTargets targets;
  // cat takes its whole input before the shell exits with 4, so the output is complete although
  // the command counts as failed.
  targets.lpt1 = "|cat > printed.bin; exit 4";
  Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
  p.OpenPrinter();
  p.printer().Write("\x1B@");
  // The two bytes may still be in the port's buffer; closing hands them to the command and then
  // waits for its status.
  auto stop = RunErrorOf([&] { p.ClosePrinter(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_NE(stop->detail.find("LPT1 target '|cat > printed.bin; exit 4': command ended with status 4"),
            std::string::npos)
      << stop->detail;
  EXPECT_EQ(ReadBytes("printed.bin"), "\x1B@");
  EXPECT_FALSE(RunErrorOf([&] { p.ClosePrinter(); }));
}

TEST_F(PlatformSink, PlatformGivesItsPortsTheDeviceTimeout) {
  PortTargets targets;
  targets.lpt1 = NeverReads;
  targets.com2 = NeverReads;
  targets.deviceTimeout = std::chrono::milliseconds(100);
  Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
  // Written without OpenPrinter, so the write has to open the target itself. The pattern is also
  // large enough to get past the port's buffer, which makes the time-out appear here without a
  // Flush.
  auto printerStop = RunErrorOf([&] { p.printer().Write(LargePattern()); });
  ASSERT_TRUE(printerStop);
  EXPECT_NE(printerStop->detail.find("LPT1 target '" + NeverReads + "': write timed out: no byte taken for 0.1 s"),
            std::string::npos)
      << printerStop->detail;
  // Lower case and a blank in the name still select COM2, and the message below uses the plain
  // form.
  auto com2 = p.OpenSerial("com 2");
  auto serialStop = RunErrorOf([&] { com2->Close(); });
  ASSERT_TRUE(serialStop);
  EXPECT_NE(serialStop->detail.find("COM2 target '" + NeverReads + "': timed out after 0.1 s"), std::string::npos)
      << serialStop->detail;
}

TEST_F(PlatformSink, PrinterOnAFailingTargetStopsAtStart) {
  PortTargets targets;
  targets.lpt1 = "no/such/dir/LPT1.PRN";
  Platform p(std::make_unique<NoFrontend>(), targets, VideoAdapter::Vga);
  // OpenPrinter reports a missing directory straight away, although a file that can be created
  // appears only at the first byte.
  auto stop = RunErrorOf([&] { p.OpenPrinter(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 2);
}

}  // namespace
}  // namespace cv
