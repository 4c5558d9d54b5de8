// The command line of the platform layer and the choice of front-end.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/frontends.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

// Calls ParseCommandLine, ChooseFrontend and MakeFrontend directly, without starting the program.
// The parse tests hand over the arguments without a program name and check either the filled
// FrontendOptions or a refusal with a text in error. ChooseFrontend turns the parsed kind and two
// terminal flags into the kind to run, and MakeFrontend builds that kind from the same options or
// gives a false result with the reason in error.
TEST(AppCommandLine, ParsesEveryOption) {
  FrontendOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--frontend=headless", "--keys=k.txt", "--screen-log=s.log", "--graphics-log=img",
                                "--video=herc", "--lpt1=|lp -o raw", "--com1=/dev/ttyS0", "--com2=plot.hpgl",
                                "--device-timeout=5", "--text-encoding=cp850"},
                               o, error))
      << error;
  EXPECT_EQ(o.frontend, FrontendKind::Headless);
  EXPECT_EQ(o.keys, "k.txt");
  EXPECT_EQ(o.screenLog, "s.log");
  EXPECT_EQ(o.graphicsLog, "img");
  EXPECT_EQ(o.video, VideoAdapter::Hercules);
  EXPECT_EQ(o.targets.lpt1, "|lp -o raw");
  EXPECT_EQ(o.targets.com1, "/dev/ttyS0");
  EXPECT_EQ(o.targets.com2, "plot.hpgl");
  EXPECT_EQ(o.targets.deviceTimeout, std::chrono::seconds(5));
  EXPECT_EQ(o.textEncoding, TextEncoding::Cp850);
  EXPECT_FALSE(o.help);
}

// --desktop takes the virtual printer and plotter for the ports the command line does not name,
// wherever it stands among the options.
TEST(AppCommandLine, DesktopTakesTheVirtualDevicesForThePortsNotNamed) {
  // Both orders are needed: the virtual targets must not overwrite a --com2 that was read before
  // --desktop, nor keep a later one from taking effect.
  const std::vector<std::string> orders[] = {{"--desktop", "--com2=COM2.PLT"}, {"--com2=COM2.PLT", "--desktop"}};
  for (const auto& args : orders) {
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, o, error)) << error;
    EXPECT_TRUE(o.desktop);
    EXPECT_EQ(o.targets.lpt1, "printout.pdf");
    EXPECT_EQ(o.targets.com1, "plot.svg");
    EXPECT_EQ(o.targets.com2, "COM2.PLT") << "a port named on the command line keeps its target";
  }
}

TEST(AppCommandLine, DefaultsAndVideoNames) {
  FrontendOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, o, error));
  EXPECT_EQ(o.frontend, FrontendKind::Automatic);
  EXPECT_EQ(o.video, VideoAdapter::Vga);
  EXPECT_EQ(o.targets.lpt1, "LPT1.PRN");
  EXPECT_EQ(o.targets.com1, "COM1.PLT");
  EXPECT_EQ(o.targets.com2, "COM2.PLT");
  EXPECT_EQ(o.targets.deviceTimeout, std::chrono::seconds(30));
  EXPECT_EQ(o.textEncoding, TextEncoding::Automatic);
  const std::pair<const char*, VideoAdapter> names[] = {{"vga", VideoAdapter::Vga}, {"ega", VideoAdapter::Ega},
                                                        {"cga", VideoAdapter::Cga}, {"herc", VideoAdapter::Hercules},
                                                        {"att", VideoAdapter::Att}, {"none", VideoAdapter::None}};
  for (const auto& [name, adapter] : names) {
    // Fresh options for each name, so that an adapter left by the name before cannot satisfy the
    // check. Vga is also the default, so its case shows only that the name is accepted.
    FrontendOptions v;
    ASSERT_TRUE(ParseCommandLine({std::string("--video=") + name}, v, error)) << name;
    EXPECT_EQ(v.video, adapter) << name;
  }
}

TEST(AppCommandLine, RejectsUnknownOptionsAndValues) {
  // One argument per parse, so that one refusal cannot hide another being accepted. 86401 is one
  // second above the largest timeout, and the twenty-digit number exceeds 64 bits, so it must be
  // refused rather than wrapped into range.
  for (const char* arg : {"--bogus=1", "--video=mda", "--frontend=gui", "--keys", "--keys=", "stray", "-x",
                          "--device-timeout=", "--device-timeout=-1", "--device-timeout=1.5", "--device-timeout=2s",
                          "--device-timeout=86401", "--device-timeout=99999999999999999999", "--text-encoding=latin1",
                          "--text-encoding="}) {
    FrontendOptions o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine({arg}, o, error)) << arg;
    EXPECT_FALSE(error.empty()) << arg;
  }
}

TEST(AppCommandLine, DeviceTimeoutTakesWholeSecondsUpToADay) {
  // Both ends of the accepted range, 0 and 86400, with 86401 among the refused values of the test
  // above.
  for (long seconds : {0L, 1L, 86400L}) {
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--device-timeout=" + std::to_string(seconds)}, o, error)) << error;
    EXPECT_EQ(o.targets.deviceTimeout, std::chrono::seconds(seconds));
  }
  EXPECT_NE(UsageText().find("[--device-timeout=SECONDS]"), std::string::npos);
}

TEST(AppCommandLine, ChoosesTheTerminalOnlyWhenBothEndsAreTerminals) {
  FrontendOptions o;
  EXPECT_EQ(ChooseFrontend(o, true, true), FrontendKind::Terminal);
  EXPECT_EQ(ChooseFrontend(o, false, true), FrontendKind::Headless);
  EXPECT_EQ(ChooseFrontend(o, true, false), FrontendKind::Headless);
  // A front-end that was asked for by name is kept even when neither end is a terminal; the flags
  // decide only for Automatic.
  o.frontend = FrontendKind::Window;
  EXPECT_EQ(ChooseFrontend(o, false, false), FrontendKind::Window);
}

TEST(AppCommandLine, HeadlessNeedsAReadableValidScript) {
  // The steps share one set of options, and each mends the fault of the step before, so that
  // MakeFrontend gets as far as the next check: no script, a missing one, an invalid one, then a
  // log that cannot be opened.
  test::TempDir dir;
  FrontendOptions o;
  std::string error;
  EXPECT_FALSE(MakeFrontend(FrontendKind::Headless, o, error));
  EXPECT_NE(error.find("--keys"), std::string::npos) << error;

  o.keys = (dir.path() / "missing.txt").string();
  // Emptied before each attempt, so that the search below cannot match a message left from an
  // earlier one.
  error.clear();
  EXPECT_FALSE(MakeFrontend(FrontendKind::Headless, o, error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;

  o.keys = (dir.path() / "bad.txt").string();
  // The first key is valid, so the message has to pick out the one that is not.
  test::WriteBytes(o.keys, "<ENTER><ZAP>");
  error.clear();
  EXPECT_FALSE(MakeFrontend(FrontendKind::Headless, o, error));
  EXPECT_NE(error.find("<ZAP>"), std::string::npos) << error;

  test::WriteBytes(o.keys, "<ENTER>");
  // The script is valid now, but the folders above the log do not exist, so the error must name
  // the log.
  o.screenLog = (dir.path() / "no" / "dir" / "s.log").string();
  error.clear();
  EXPECT_FALSE(MakeFrontend(FrontendKind::Headless, o, error));
  EXPECT_NE(error.find("s.log"), std::string::npos) << error;

  o.screenLog.clear();
  error.clear();
  EXPECT_TRUE(MakeFrontend(FrontendKind::Headless, o, error)) << error;
}

#ifndef CURVADOR_HAVE_WINDOW
TEST(AppCommandLine, FrontEndsLeftOutOfTheBuildSaySo) {
  FrontendOptions o;
  std::string error;
  // The kind exists in every build; only making the front-end fails.
  EXPECT_FALSE(MakeFrontend(FrontendKind::Window, o, error));
  EXPECT_NE(error.find("not available in this build"), std::string::npos) << error;
}
#endif

}  // namespace
}  // namespace cv
