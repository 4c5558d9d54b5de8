// The options a new user meets first: --help, --version and --zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace cv {
namespace {

// Checks how ParseCommandLine reads --zoom and --version. Zooms from 1 to MostZoom are stored as
// given, and 0 stands for no zoom asked for, which is why --zoom=0 must be refused.
TEST(AppCommandLineZoom, TakesAWholeZoomFromOneToTheMost) {
  for (int zoom : {1, 2, 7, MostZoom}) {
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--zoom=" + std::to_string(zoom)}, o, error)) << error;
    EXPECT_EQ(o.zoom, zoom);
  }
  FrontendOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, o, error));
  EXPECT_EQ(o.zoom, 0) << "no --zoom: the largest that fits the display";
}

TEST(AppCommandLineZoom, RefusesWhatIsNoZoom) {
  // MostZoom + 1 keeps the upper edge tested if the constant changes; the eleven-digit value does
  // not fit a 32-bit int.
  for (const std::string& value :
       std::vector<std::string>{"", "0", "-1", std::to_string(MostZoom + 1), "2x", "1.5", " 2", "99999999999"}) {
    FrontendOptions o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--zoom=" + value}, o, error)) << value;
    EXPECT_FALSE(error.empty()) << value;
  }
}

TEST(AppCommandLineVersion, VersionIsAFlagAndNamesTheBuildsVersion) {
  FrontendOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--version"}, o, error)) << error;
  EXPECT_TRUE(o.version);
  // Only the result counts here, since o.version is still true from the first parse.
  EXPECT_FALSE(ParseCommandLine({"--version=2"}, o, error));
  EXPECT_EQ(VersionText(), "curvador " CURVADOR_PROJECT_VERSION "\n");
}

}  // namespace
}  // namespace cv
