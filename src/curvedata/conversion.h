#pragma once
// The text-to-data-file conversion (F5 on the title screen): turns a text file of an x column and
// N y columns into a curve data file, chart by chart (the columns the form lists) or ten columns
// per chart automatically. The conversion form runs it: it names the files, chooses each chart's
// columns and shows the notices.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "curvedata/curvedata_state.h"

namespace cv {

// What the notice of a conversion that leaves rows out says after the rows read
// ("DADOS.TXT: 5000 linhas lidas, 3465 ignoradas").
inline constexpr std::string_view RowsReadText = " linhas lidas, ";

// How the conversion tells the user what it did: `show` puts a notice on the status line and
// returns once the user has seen it. A column name in a notice is cut to what the status line
// holds: `lineWidth` characters, of which a notice shown with its prompt for a key takes at most
// `noticeWidth`.
struct ConversionNotices {
  std::function<void(std::string_view text)> show;
  size_t lineWidth = 0;
  size_t noticeWidth = 0;
};

// Opens the text file `name` and reads its column count; false when it cannot be opened.
bool OpenTextFile(TextConversion& s, const std::string& name);
// Creates the curve data file `name` once the text file is open, so that it can be told apart
// from the text file, which it must never replace; nor may it take a resource file's name (every
// later start in that folder would read it). It is written as a replacement: an existing file of
// that name stays as it was until the conversion ends, and is then kept beside it with ".BAK"
// after its name. False when the name is refused or the file cannot be created.
bool CreateDataFile(TextConversion& s, CurveFiles& files, const std::string& name);

// Automatic mode: the next chart takes the next ten columns, dealt out from 10 x (chart - 1) + 1
// on and never past column N.
void ConvertAutomatically(TextConversion& s);
// Manual mode: chart `chart` takes the listed columns the text file holds, in the order listed.
void ConvertListedColumns(TextConversion& s, int chart, const Table<int, 1, CurvesPerChart>& listed);
// Automatic mode has gone past the file's last chart (twenty charts fill a file).
bool PastLastChart(const TextConversion& s);
// Automatic mode has dealt out every column, or written the file's last chart.
bool ConversionDone(const TextConversion& s);

// The first chart reads the text file once: its names and the rows a chart holds go into
// memory and its x values into record 1. A name stored with other characters than the file's,
// and rows beyond those a chart holds, are shown as notices. Later charts find it all there.
void TakeTextFile(TextConversion& s, RecordBuffers& buffers, CurveFiles& files, const ConversionNotices& notices);
// Makes the records of the chart being built: a record of each curve's column and the header
// with the curves' names and the data's range as their scales. Its curves' columns are then
// columns[1..curveCount].
void MakeChart(TextConversion& s);
// Writes the chart's records, in one piece.
void WriteChart(TextConversion& s, CurveFiles& files);

// All columns dealt out: the directory is written and the file stays open for the options form.
void EndConversion(TextConversion& s, RecordBuffers& buffers, CurveFiles& files, const ConversionNotices& notices);
// ESC: the charts written so far get their directory; the file is closed and forgotten.
void EndConversionByEscape(TextConversion& s, RecordBuffers& buffers, CurveFiles& files,
                           const ConversionNotices& notices);
// A conversion that stops (a run-time error, the end of the run) puts nothing in place: the file
// it was to replace stays as it was and its replacement is removed.
void DropConversion(CurveFiles& files);

}  // namespace cv
