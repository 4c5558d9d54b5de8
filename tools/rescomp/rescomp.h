#pragma once
// rescomp: compiles the readable sources of the screen file CURVADOR.SCR and the help file
// CURVADOR.HLP, and dumps either file back to a source that compiles to the same bytes.
//
// Screen source (UTF-8; lines starting with "#" outside a picture are comments):
//
//   screen 0 -- free title
//   grid 0                      option-grid item count (optional, 0 when left out)
//   picture                     then exactly 25 lines, each "|" and up to 80 characters
//   |╔══════ ...
//   items
//   # no row col width kind slot dec -- optional comment
//      1   4   20   32   c    1   0  -- data file name
//   end
//
// Rows (1..25) and columns (1..80) are the screen's, counted from 1; the file stores them from 0.
// Blanks of the picture are transparent, and a row that is all blank makes no text line.
//
// Help source:
//
//   window 1 -- free title
//   area 5 10 12 70             top left bottom right of the text area
//   next 11                     window shown by PgDn (optional, 0 = none)
//   prev 0                      window shown by PgUp (optional, 0 = none)
//   text                        then the page's lines, each "|" and up to the area's width
//   |Nome do arquivo ...

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "layout/resources.h"

namespace cv::rescomp {

// A source that breaks the file format's limits, or a file that cannot be read.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Screen file ----

struct ScreenItem {
  int row = 1;  // 1..25
  int col = 1;  // 1..80
  int width = 1;
  ItemKind kind = ItemKind::Text;  // as the source gives it, known or not
  int slot = 0;
  int decimals = 0;
};

struct ScreenSource {
  int number = 0;
  int gridItems = 0;
  // The background, one CP437 row of 80 characters per screen row.
  std::array<std::string, ScreenRows> picture;
  std::vector<ScreenItem> items;
  std::string origin;  // "file:line" of the screen's first line, for messages
};

std::vector<ScreenSource> ParseScreenSource(std::string_view text, const std::string& origin);
// Checks every screen against the format's limits and lays out the file: the directory, then
// the screens in ascending number, each its header and its text lines.
std::string CompileScreens(const std::vector<ScreenSource>& screens);
// Reads a screen file back. Whatever the source form cannot hold (entries past the item count,
// rows out of order, unused bytes) goes into warnings.
std::vector<ScreenSource> ReadScreenFile(std::string_view bytes, std::vector<std::string>& warnings);
std::string FormatScreenSource(const std::vector<ScreenSource>& screens);

// ---- Help file ----

struct HelpWindowSource {
  int number = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  int next = 0, prev = 0;
  std::vector<std::string> lines;  // CP437, at most the area's width each
  std::string origin;
};

std::vector<HelpWindowSource> ParseHelpSource(std::string_view text, const std::string& origin);
std::string CompileHelp(const std::vector<HelpWindowSource>& windows);
std::vector<HelpWindowSource> ReadHelpFile(std::string_view bytes, std::vector<std::string>& warnings);
std::string FormatHelpSource(const std::vector<HelpWindowSource>& windows);

// ---- Command line ----

// rescomp screens OUT.SCR SRC... | help OUT.HLP SRC | dump-screens FILE | dump-help FILE.
// Returns the exit code: 0 done, 1 a refused source or unreadable file, 2 bad usage.
int RunRescomp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cv::rescomp
