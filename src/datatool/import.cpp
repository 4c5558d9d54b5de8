// import: a curve data file made by the program's own conversion (F5, automatic mode, ten
// columns to a chart) from a text file in its own format, or from CSV or whitespace-separated
// columns with a header row of names, which are first written in that format.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curvedata/record.h"
#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/session.h"
#include "datatool/text.h"
#include "datatool/tool.h"
#include "platform/cp437.h"
#include "platform/numbers.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

// Automatic conversion fills at most twenty charts of ten curves.
constexpr size_t MaxCurveColumns = ChartsPerFile * CurvesPerChart;
// The names the program is given in its working folder.
const std::string TextName = "IMPORT.TXT";
const std::string DataName = "IMPORT.CVD";

struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlankChar(s[a])) ++a;
  while (b > a && IsBlankChar(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// Rows of CSV (fields separated by commas) or TSV (by tabs): a field in double quotes may hold
// separators, doubled quotes and line ends; blanks around an unquoted field are not part of it.
// Blank lines are skipped.
std::vector<Row> DelimitedRows(const std::string& file, std::string_view text, char separator) {
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false, inQuotes = false, any = false;
  int line = 1;
  row.line = 1;
  auto endField = [&] {
    row.fields.push_back(quoted ? field : Trimmed(field));
    field.clear();
    quoted = false;
  };
  auto endRow = [&] {
    if (any) {
      endField();
      rows.push_back(std::move(row));
    }
    row = Row{};
    row.line = line;
    field.clear();
    quoted = false;
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '\r') continue;
    if (c == '\n') {
      ++line;
      endRow();
      continue;
    }
    if (c == '"' && Trimmed(field).empty()) {
      field.clear();
      quoted = inQuotes = any = true;
    } else if (c == separator) {
      endField();
      any = true;
    } else {
      if (!IsBlankChar(c)) any = true;
      if (quoted && !IsBlankChar(c))
        throw DataError(file + " line " + std::to_string(line) + ": text after a quoted field");
      if (!quoted) field += c;
    }
  }
  endRow();
  return rows;
}

// Rows of whitespace-separated columns; a name in double quotes may hold blanks.
std::vector<Row> ColumnRows(std::string_view text) {
  std::vector<Row> rows;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(start, end - start);
    start = end + 1;
    ++line;
    Row row{line, {}};
    for (size_t i = 0; i < s.size();) {
      if (IsBlankChar(s[i]) || s[i] == '\r') {
        ++i;
      } else if (s[i] == '"') {
        size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) close = s.size();
        row.fields.emplace_back(s.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        size_t j = i;
        while (j < s.size() && !IsBlankChar(s[j]) && s[j] != '\r') ++j;
        row.fields.emplace_back(s.substr(i, j - i));
        i = j;
      }
    }
    if (!row.fields.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

// The program's own format: a first line of two integers (the column count and a second that is
// not used).
bool IsConversionFormat(std::string_view text) {
  std::vector<Row> first = ColumnRows(text.substr(0, text.find('\n')));
  return !first.empty() && first[0].fields.size() == 2 && ParseInteger(first[0].fields[0]) &&
         ParseInteger(first[0].fields[1]);
}

std::string Where(const std::string& file, const Row& row) { return file + " line " + std::to_string(row.line); }

// The code page 437 name of column `column`; a name the conversion could not keep is refused.
std::string CurveName(const std::string& file, const Row& header, size_t column) {
  const std::string& name = header.fields[column];
  std::optional<std::string> bytes = Utf8ToCp437(name);
  const std::string where = Where(file, header) + ", column " + std::to_string(column + 1) + ": the name \"" + name + "\"";
  if (!bytes) throw DataError(where + " has a character that code page 437 lacks");
  for (char c : *bytes)
    if (static_cast<unsigned char>(c) < 32) throw DataError(where + " holds a control character");
  if (bytes->size() > static_cast<size_t>(CurveNameLength))
    Report(where + " is cut to its first " + std::to_string(CurveNameLength) + " characters");
  return *bytes;
}

// The table in the conversion's format: "N 0", N name lines, then one row of N + 1 numbers a
// line, each written so that it reads back as the single the table's text reads as.
std::string ConversionText(const std::string& file, const std::vector<Row>& rows) {
  if (rows.empty()) throw DataError(file + ": no header row of names");
  const Row& header = rows[0];
  const size_t columns = header.fields.size();
  if (columns - 1 > MaxCurveColumns)
    throw DataError(Where(file, header) + ": " + std::to_string(columns - 1) + " curve columns; a file holds at most " +
                    std::to_string(MaxCurveColumns) + " (" + std::to_string(ChartsPerFile) + " charts of " +
                    std::to_string(CurvesPerChart) + ")");
  std::string out = std::to_string(columns - 1) + " 0\n";
  for (size_t k = 1; k < columns; ++k) out += CurveName(file, header, k) + "\n";
  for (size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    if (row.fields.size() != columns)
      throw DataError(Where(file, row) + ": " + std::to_string(row.fields.size()) + " values where the header has " +
                      std::to_string(columns) + " columns");
    for (size_t k = 0; k < columns; ++k) {
      std::optional<float> v = ParseSingle(row.fields[k]);
      if (!v)
        throw DataError(Where(file, row) + ", column " + std::to_string(k + 1) + ": '" + row.fields[k] +
                        "' is not a number");
      out += (k ? " " : "") + ValueText(*v);
    }
    out += "\n";
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--force"}, {"--truncate"}, {"--format", true}, {"--resources", true}});
  args.RequireFiles(2, 2, "a text file and a curve data file");
  const std::string input = args.files()[0], output = args.files()[1];
  const std::string shownInput = input == "-" ? "standard input" : input;
  const std::string format =
      args.choice("--format", {"auto", "conversion", "csv", "tsv", "columns"}).value_or("auto");
  const bool force = args.flag("--force");
  std::error_code ec;
  if (output != "-" && !force && fs::exists(output, ec))
    throw DataError(output + ": the file exists (--force replaces it)");
  const Output out(output);
  out.RequireOtherThan(input);
  fs::path resources = FindResources(args.value("--resources"));

  std::string text = ReadInput(input);
  std::string conversionText;
  // Spreadsheets begin a UTF-8 table with a byte order mark.
  if (!IsConversionFormat(text) && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  const std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
  if (format == "conversion" || (format == "auto" && IsConversionFormat(text)))
    conversionText = std::move(text);
  // A tab in the header row makes a TSV (whose names may hold commas), else a comma a CSV.
  else if (format == "tsv" || (format == "auto" && firstLine.find('\t') != std::string_view::npos))
    conversionText = ConversionText(shownInput, DelimitedRows(shownInput, text, '\t'));
  else if (format == "csv" || (format == "auto" && firstLine.find(',') != std::string_view::npos))
    conversionText = ConversionText(shownInput, DelimitedRows(shownInput, text, ','));
  else
    conversionText = ConversionText(shownInput, ColumnRows(text));

  // The file is made beside its destination, so that putting it in place is a rename.
  TempFolder work(out.folder());
  CopyResources(resources, work.path());
  WriteOutput((work.path() / TextName).string(), conversionText);
  ProgramRunResult run =
      RunProgramWithKeys(work.path(), "<F5>" + TextName + "<DOWN>" + DataName + "<DOWN>S<ENTER>", VideoAdapter::Vga);
  auto shown = [&](const std::string& s) { return Replaced(s, TextName, shownInput); };
  if (run.errorCode)
    throw DataError(shownInput + ": the conversion stops: Runtime error " + std::to_string(*run.errorCode) + ": " +
                    shown(run.errorDetail));
  constexpr uint8_t TitleScreen = 2;
  if (!run.scriptUsedUp || run.screen != TitleScreen || !fs::exists(work.path() / DataName, ec))
    throw DataError(shownInput + ": the conversion did not end (" + shown(run.statusLine) + ")");
  for (const std::string& notice : run.notices) {
    if (!args.flag("--truncate"))
      throw DataError(shown(notice) + ": a chart holds " + std::to_string(CellsPerRecord - 1) +
                      " points (--truncate takes the first of them, as F5 does)");
    Report(shown(notice));
  }
  out.Place(work.path() / DataName, force);
  return ExitOk;
}

}  // namespace cv::datatool
