// Text-to-data-file conversion: turns a text file of an x column and N y columns into a curve
// data file, chart by chart (columns listed on the form) or ten columns per chart automatically.
// The text file is read once, at the first chart: the names of its columns and the numbers of
// the rows a chart holds stay in memory for every curve of every chart.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curvedata/conversion.h"
#include "curvedata/curvedata.h"
#include "curvedata/record_io.h"
#include "platform/characters/cp437.h"
#include "platform/files/resource_files.h"
#include "platform/system/memory.h"
#include "platform/system/signals.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

// A chart holds 1535 points (the record's last cell stays empty).
constexpr int MaxPoints = CellsPerRecord - 1;

std::string Where(const TextFile& text, int line) { return text.name() + " line " + std::to_string(line); }

std::string_view FirstChars(std::string_view s, int n) { return s.substr(0, static_cast<size_t>(n)); }

// The column count N and a second integer that is read and not used, each after whatever blanks
// and line ends stand before it; the rest of the second one's line is skipped, so the name lines
// start on the line after it.
int ReadColumnCount(TextFile& text) {
  text.SkipText(Utf8ByteOrderMark);
  int16_t n = text.ReadInteger();
  (void)text.ReadInteger();
  text.SkipLine();
  return std::max<int>(n, 0);
}

// The names in code page 437, read in the file's encoding: UTF-8 when they are valid UTF-8
// holding a character above 127 (unless the encoding is given), else code page 437.
void StoreNames(TextTable& table, std::vector<std::string> lines, TextEncoding chosen) {
  std::string all;
  for (const std::string& line : lines) all += line + '\n';
  const TextEncoding encoding = EncodingOfText(all, chosen);
  for (std::string& line : lines) {
    Cp437Text name = TextToCp437(line, encoding);
    if (name.changed && table.changedNames++ == 0) table.firstChanged = FirstChars(name.bytes, CurveNameLength);
    table.names.push_back(std::move(name.bytes));
  }
}

// From the start of the file past the name lines, keeping the names.
void ReadNames(TextConversion& s) {
  TextFile& text = s.text;
  text.Rewind();
  ReadColumnCount(text);
  std::vector<std::string> lines;
  for (int k = 1; k <= s.columnCount; ++k) {
    if (text.Eof())
      RunError(DiskReadError,
               Where(text, text.LineNumber()) + ": the name of column " + std::to_string(k) + " is missing");
    lines.push_back(text.ReadLine());
  }
  StoreNames(s.table, std::move(lines), s.encoding);
}

// How many rows of numbersPerRow numbers `characters` can hold, at most the rows a chart holds:
// a number takes at least one character, and a separator stands between any two.
size_t RowRoom(size_t characters, size_t numbersPerRow) {
  return std::min<size_t>(MaxPoints, (characters + 1) / (2 * numbersPerRow));
}

// Rows read and not yet put in their columns: they go there sixteen at a time, so that each
// column takes them in one piece of its memory rather than a number at a time.
struct HeldRows {
  static constexpr size_t Most = 16;
  explicit HeldRows(size_t perRow) : numbersPerRow(perRow), numbers(Most * perRow) {}
  size_t numbersPerRow;
  std::vector<float> numbers;  // row by row
  size_t count = 0;
  size_t first = 0;  // the table's row (from 0) of the first of them
  float* Next() { return numbers.data() + count * numbersPerRow; }
};

void PutHeldRows(TextTable& table, HeldRows& held) {
  if (held.first + held.count > table.rowRoom)
    RunError(RangeCheckError, "row " + std::to_string(held.first + held.count) + " beyond the table of the text file");
  for (size_t v = 0; v < held.numbersPerRow; ++v) {
    float* const column = table.values.get() + v * table.rowRoom + held.first;
    for (size_t i = 0; i < held.count; ++i) column[i] = held.numbers[i * held.numbersPerRow + v];
  }
  held.first += held.count;
  held.count = 0;
}

struct ShortRow {
  int line = 0;
  int row = 0;
  size_t numbers = 0;
};

// The numbers of one line of the data part.
struct LineNumbers {
  int line = 0;
  size_t count = 0;
};

// Reads the numbers of the next line that holds any; a count of 0 at the end of the file.
LineNumbers NextLineNumbers(TextFile& text, LineNumbers& ahead) {
  LineNumbers current = ahead;
  float value = 0;
  for (;;) {
    int line = 0;
    if (text.ReadSingles(&value, 1, line) == 0) {
      ahead = LineNumbers{};
      return current;
    }
    if (current.count > 0 && line != current.line) {
      ahead = LineNumbers{line, 1};
      return current;
    }
    current.line = line;
    ++current.count;
  }
}

// The rows may span lines, so a row short of numbers shows only at the end of the file, where
// the numbers run out. When the rows stand a whole number of them to a line, the row short of
// numbers is on the first line that breaks that (the first line of the data part, when the line
// after it holds whole rows): its line, its row and the numbers of it that the line holds.
std::optional<ShortRow> FirstLineOfAPartRow(TextConversion& s) {
  TextFile& text = s.text;
  const size_t numbersPerRow = static_cast<size_t>(s.columnCount) + 1;
  text.Rewind();
  ReadColumnCount(text);
  for (int k = 1; k <= s.columnCount; ++k) text.SkipLine();
  LineNumbers ahead;
  int rowsBefore = 0;
  for (;;) {
    const LineNumbers line = NextLineNumbers(text, ahead);
    if (line.count == 0) return std::nullopt;
    const int wholeRows = static_cast<int>(line.count / numbersPerRow);
    if (line.count % numbersPerRow != 0) {
      if (rowsBefore == 0 && NextLineNumbers(text, ahead).count % numbersPerRow != 0)
        return std::nullopt;  // rows that span lines
      return ShortRow{line.line, rowsBefore + wholeRows + 1, line.count % numbersPerRow};
    }
    rowsBefore += wholeRows;
  }
}

[[noreturn]] void StopAtShortRow(TextConversion& s, ShortRow atEnd) {
  const ShortRow row = FirstLineOfAPartRow(s).value_or(atEnd);
  const size_t numbersPerRow = static_cast<size_t>(s.columnCount) + 1;
  RunError(DiskReadError, Where(s.text, row.line) + ": row " + std::to_string(row.row) + " has " +
                              std::to_string(row.numbers) + " of its " + std::to_string(numbersPerRow) + " numbers");
}

// When the first `rows` rows took `taken` of the characters and the rest of the file holds
// enough rows of their length to fill most of the table (at least three quarters of it), the
// table's pages are taken at once.
void PrepareTable(TextTable& table, size_t numbersPerRow, size_t rows, size_t taken, size_t left) {
  if (taken > 0 && 4 * (rows + left * rows / taken) >= 3 * table.rowRoom)
    TakePagesAtOnce(table.values.get(), numbersPerRow * table.rowRoom * sizeof(float));
}

// Reads the rows of the data part, N + 1 numbers each, and keeps those of the first MaxPoints
// rows: the points are the rows read, at most MaxPoints, the last one kept whether or not a line
// end follows it.
void ReadRows(TextConversion& s) {
  TextFile& text = s.text;
  TextTable& table = s.table;
  const size_t numbersPerRow = static_cast<size_t>(s.columnCount) + 1;
  const size_t characters = text.CharactersLeft();
  table.rowRoom = RowRoom(characters, numbersPerRow);
  table.values = std::make_unique_for_overwrite<float[]>(numbersPerRow * table.rowRoom);
  HeldRows held(numbersPerRow);
  int rows = 0;
  // A blank or a line end still to be passed is not the end of the file.
  while (!text.Eof()) {
    ++rows;
    int line = 0;
    // A row beyond those a chart holds is read where the next row to keep goes, and dropped.
    const size_t read = text.ReadSingles(held.Next(), numbersPerRow, line);
    // Blanks and line ends behind the last row meet the end at once; any other row that meets
    // it lacks numbers.
    if (read == 0) break;
    ++table.rows.read;
    if (read < numbersPerRow) StopAtShortRow(s, {line, rows, read});
    if (rows > MaxPoints) continue;
    if (++held.count < HeldRows::Most && rows < MaxPoints) continue;
    if (held.first == 0)
      PrepareTable(table, numbersPerRow, held.count, characters - text.CharactersLeft(), text.CharactersLeft());
    PutHeldRows(table, held);
  }
  PutHeldRows(table, held);
  table.rows.points = std::min(table.rows.read, MaxPoints);
}

void ReadTable(TextConversion& s) {
  ReadNames(s);
  ReadRows(s);
}

// The numbers of column `column` (0 is x), from row 1 on.
const float* TableColumn(const TextConversion& s, int column) {
  return s.table.values.get() + static_cast<size_t>(column) * s.table.rowRoom;
}

// Puts number `column` of each point's row in cells 1.. of `record`; the cells behind the points
// hold nothing.
void CopyColumn(const TextConversion& s, int column, CurveRecord& record) {
  record.bytes.fill(0);
  SetRecordCells(record, TableColumn(s, column), s.table.rows.points);
}

// "DADOS.TXT: 5000 linhas lidas, 3465 ignoradas".
std::string LeftOutRowsText(const TextFile& text, const DataRows& rows) {
  const int leftOut = rows.read - rows.points;
  return text.name() + ": " + std::to_string(rows.read) + std::string(RowsReadText) + std::to_string(leftOut) +
         (leftOut == 1 ? " ignorada" : " ignoradas");
}

// "DADOS.TXT: 1 nome alterado: VAZAO (m3/h)", "DADOS.TXT: 3 nomes alterados, o primeiro: ...",
// the name cut to what the status line holds.
std::string ChangedNamesText(const TextFile& text, const TextTable& table, const ConversionNotices& notices) {
  const std::string head = text.name() + ": " + std::to_string(table.changedNames) +
                           (table.changedNames == 1 ? " nome alterado: " : " nomes alterados, o primeiro: ");
  const std::string_view name =
      std::string_view(table.firstChanged).substr(0, table.firstChanged.find_last_not_of(' ') + 1);
  const size_t room = std::max<size_t>(notices.noticeWidth > head.size() ? notices.noticeWidth - head.size() : 0,
                                       std::min<size_t>(notices.lineWidth - head.size(), 12));
  return head + std::string(name.substr(0, room));
}

bool Overlaps(int start, int count, const ChartSlot& slot) {
  return start < slot.headerRecord + slot.recordCount && slot.headerRecord < start + count;
}

// A chart goes directly behind the chart numbered one lower when that one was written in this
// conversion and the records there belong to no other chart; otherwise behind the last record
// in use. The directory, the x values and the other charts are never overwritten.
int PlaceChart(const TextConversion& s, int chart, int recordCount) {
  int ruleRecord = 0;
  if (chart == 1)
    ruleRecord = FirstChartRecord;
  else if (s.charts[chart - 1].written)
    ruleRecord = s.charts[chart - 1].headerRecord + s.charts[chart - 1].recordCount;
  bool free = ruleRecord >= FirstChartRecord;
  int endInUse = FirstChartRecord;
  for (int n = 1; n <= ChartsPerFile; ++n) {
    const ChartSlot& slot = s.charts[n];
    if (n == chart || !slot.written) continue;
    if (Overlaps(ruleRecord, recordCount, slot)) free = false;
    endInUse = std::max(endInUse, slot.headerRecord + slot.recordCount);
  }
  return free ? ruleRecord : endInUse;
}

void WriteDirectory(const TextConversion& s, RecordBuffers& buffers, CurveFiles& files) {
  CurveRecord& buffer = buffers.DirectoryBuffer;
  buffer.bytes.fill(0);
  ChartDirectory directory{buffer};
  for (int n = 1; n <= ChartsPerFile; ++n) {
    const ChartSlot& slot = s.charts[n];
    if (!slot.written) continue;
    directory.setFirstRecord(n, CheckedInt16(slot.headerRecord, "header record"));
    directory.setRecordCount(n, CheckedInt16(slot.recordCount, "record count"));
    directory.setChartMark(n, 1);
  }
  WriteCurveRecord(files.DataFile, DirectoryRecord, buffer);
}

// ---- One chart --------------------------------------------------------------------------------

void PrepareChart(TextConversion& s) {
  if (s.automatic) {
    s.curveCount = std::min(CurvesPerChart, s.columnsLeft);
    s.columnsLeft -= s.curveCount;
    for (int a = 1; a <= s.curveCount; ++a) s.columns[a] = CurvesPerChart * (s.chart - 1) + a;
  }
  ChartSlot& slot = s.charts[s.chart];
  slot.recordCount = s.curveCount + 1;
  slot.headerRecord = PlaceChart(s, s.chart, slot.recordCount);
}

struct CurveSummary {
  FixedText<CurveNameLength> name;
  float low = 0;
  float high = 0;
};

// Puts column k of curve a in the curve's record.
CurveSummary PutCurve(TextConversion& s, int a) {
  const int k = s.columns[a];
  CurveSummary curve;
  curve.name = s.table.names[static_cast<size_t>(k) - 1];
  CopyColumn(s, k, s.records[static_cast<size_t>(a)]);
  // From the largest single, so that the scale is the data's range whatever its values; of
  // equal values (0 and -0) the first stays.
  float low = LargestSingle, high = -LargestSingle;
  const float* const ys = TableColumn(s, k);
  for (int j = 0; j < s.pointCount; ++j) {
    low = ys[j] < low ? ys[j] : low;
    high = ys[j] > high ? ys[j] : high;
  }
  curve.low = low;
  curve.high = high;
  return curve;
}

void PutChartHeader(TextConversion& s, const Table<CurveSummary, 1, CurvesPerChart>& curves) {
  CurveRecord& buffer = s.records[0];
  buffer.bytes.fill(0);
  ChartHeader header{buffer};
  header.setTitle1(FixedText<TitleLength>());
  header.setTitle2(FixedText<TitleLength>());
  header.setPointCount(static_cast<int16_t>(s.pointCount));
  header.setCurveCount(static_cast<int16_t>(s.curveCount));
  FixedText<LettersPerPage> letters1, letters2;
  for (int a = 1; a <= CurvesPerChart; ++a) {
    bool present = a <= s.curveCount;
    header.setScaleLow(a, present ? curves[a].low : 0.0f);
    header.setScaleHigh(a, present ? curves[a].high : 0.0f);
    header.setCurveName(a, present ? curves[a].name : FixedText<CurveNameLength>());
    if (!present) continue;
    char letter = static_cast<char>(64 + a);
    if (a <= LettersPerPage)
      letters1[a] = letter;
    else
      letters2[a - LettersPerPage] = letter;
  }
  header.setCurveLetters1(letters1);
  header.setCurveLetters2(letters2);
}

// "SAIDA.CVD: arquivo anterior guardado como SAIDA.CVD.BAK", when the file written took the
// place of one.
void TellKeptFile(const ConversionNotices& notices, const std::string& dataFile, const std::string& kept) {
  if (!kept.empty()) notices.show(dataFile + ": arquivo anterior guardado como " + kept);
}

}  // namespace

// ---- The files ----------------------------------------------------------------------------------

bool OpenTextFile(TextConversion& s, const std::string& name) {
  if (s.text.TryOpen(name) != 0) return false;
  s.columnCount = ReadColumnCount(s.text);
  s.textOpen = true;
  return true;
}

bool CreateDataFile(TextConversion& s, CurveFiles& files, const std::string& name) {
  if (SameFile(name, s.text.name()) || NamesResourceFile(name)) return false;
  if (files.DataFile.TryCreateReplacement(name, CurveRecordSize) != 0) return false;
  files.DataFile.KeepReplacedFileAs(".BAK");
  s.dataFileCreated = true;
  s.dataFileName = name;
  files.DataFileOpen = true;
  return true;
}

// ---- The charts ---------------------------------------------------------------------------------

void ConvertAutomatically(TextConversion& s) {
  if (!s.automatic) {
    s.columnsLeft = std::max(0, s.columnCount - CurvesPerChart * s.lastChart);
    s.automatic = true;
  }
  s.chart = s.lastChart + 1;
}

void ConvertListedColumns(TextConversion& s, int chart, const Table<int, 1, CurvesPerChart>& listed) {
  s.curveCount = 0;
  for (int a = 1; a <= CurvesPerChart; ++a) {
    const int k = listed[a];
    if (k >= 1 && k <= s.columnCount) s.columns[++s.curveCount] = k;
  }
  s.chart = chart;
}

bool PastLastChart(const TextConversion& s) { return s.automatic && s.chart > ChartsPerFile; }

bool ConversionDone(const TextConversion& s) { return s.automatic && (s.columnsLeft == 0 || s.chart == ChartsPerFile); }

void TakeTextFile(TextConversion& s, RecordBuffers& buffers, CurveFiles& files, const ConversionNotices& notices) {
  if (s.abscissaWritten) return;
  ReadTable(s);
  // A name stored with other characters than the file's: the user learns of it.
  if (s.table.changedNames > 0) notices.show(ChangedNamesText(s.text, s.table, notices));
  const DataRows& rows = s.table.rows;
  s.pointCount = rows.points;
  CopyColumn(s, 0, buffers.AbscissaBuffer);
  WriteCurveRecord(files.DataFile, AbscissaRecordNumber, buffers.AbscissaBuffer);
  s.abscissaWritten = true;
  // A chart holds MaxPoints points: the user learns what the conversion leaves out.
  if (rows.read > MaxPoints) notices.show(LeftOutRowsText(s.text, rows));
}

void MakeChart(TextConversion& s) {
  PrepareChart(s);
  Table<CurveSummary, 1, CurvesPerChart> curves;
  for (int a = 1; a <= s.curveCount; ++a) {
    StopIfSignalled();
    curves[a] = PutCurve(s, a);
  }
  PutChartHeader(s, curves);
}

void WriteChart(TextConversion& s, CurveFiles& files) {
  ChartSlot& slot = s.charts[s.chart];
  WriteCurveRecords(files.DataFile, slot.headerRecord, s.records.data(), s.curveCount + 1);
  slot.written = true;
  s.lastChart = s.chart;
}

// ---- The endings --------------------------------------------------------------------------------

void EndConversion(TextConversion& s, RecordBuffers& buffers, CurveFiles& files, const ConversionNotices& notices) {
  WriteDirectory(s, buffers, files);
  s.text.Close();
  files.DataFile.Close();
  const std::string kept = files.DataFile.keptName();
  files.DataFile.Open(s.dataFileName, CurveRecordSize);
  files.DataFileOpen = true;
  TellKeptFile(notices, files.DataFile.name(), kept);
}

void EndConversionByEscape(TextConversion& s, RecordBuffers& buffers, CurveFiles& files,
                           const ConversionNotices& notices) {
  if (s.textOpen) s.text.Close();
  if (!s.dataFileCreated) return;
  WriteDirectory(s, buffers, files);
  CloseDataFile(files);
  TellKeptFile(notices, files.DataFile.name(), files.DataFile.keptName());
}

void DropConversion(CurveFiles& files) {
  files.DataFile.Discard();
  if (!files.DataFile.IsOpen()) CloseDataFile(files);
}

}  // namespace cv
