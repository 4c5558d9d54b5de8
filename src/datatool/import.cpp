// import: a curve data file made by the program's own conversion (F5, automatic mode, ten
// columns to a chart) from a text file in its own format, or from a table (CSV, TSV, a
// spreadsheet's semicolons and decimal commas, blank-separated columns), which is first written
// in that format. The input is read a block at a time and written on as it comes, so that a
// table of a million rows costs no more memory than one of ten.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curvedata/conversion.h"
#include "curvedata/record.h"
#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/session.h"
#include "datatool/text.h"
#include "datatool/tool.h"
#include "platform/characters/cp437.h"
#include "platform/values/numbers.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

// Automatic conversion fills at most twenty charts of ten curves.
constexpr size_t MaxCurveColumns = ChartsPerFile * CurvesPerChart;
// The names the program is given in its working folder.
const std::string TextName = "IMPORT.TXT";
const std::string DataName = "IMPORT.CVD";
// How much of the input the kind of text is told from: its first rows.
constexpr size_t LeadBytes = 1 << 16;
constexpr int LeadRows = 10;
// The separator of blank-separated columns.
constexpr char Blanks = ' ';
constexpr char EndOfText = '\x1A';  // code 26 ends a text file, as F5 reads it

struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

bool IsBlankChar(int c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlankChar(s[a])) ++a;
  while (b > a && IsBlankChar(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The characters of the input: first those read to tell its kind, then the rest a block at a
// time; code 26 ends them. Without an input, the lead alone.
class Characters {
 public:
  Characters(std::string lead, InputFile* input) : bytes_(std::move(lead)), input_(input) {}
  int Peek() {
    if (pos_ == bytes_.size() && !Refill()) return -1;
    return bytes_[pos_] == EndOfText ? -1 : static_cast<unsigned char>(bytes_[pos_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }

 private:
  std::string bytes_;
  size_t pos_ = 0;
  InputFile* input_;

  bool Refill() {
    if (!input_) return false;
    bytes_.clear();
    pos_ = 0;
    return input_->ReadBlock(bytes_);
  }
};

// The rows of a table. Lines end in LF, CR LF or CR. With a separator (',', ';', tab) a field
// in double quotes may hold separators, doubled quotes and line ends, and blanks around an
// unquoted field are not part of it; blank-separated columns may hold a name with blanks in
// double quotes. Lines that hold nothing are skipped.
class RowReader {
 public:
  RowReader(Characters& text, const std::string& file, char separator)
      : text_(text), file_(file), separator_(separator) {}

  // The next row; false at the end of the text.
  bool Next(Row& row) {
    for (;;) {
      row = Row{line_, {}};
      const bool more = separator_ == Blanks ? ReadColumnsLine(row) : ReadDelimitedLine(row);
      if (!row.fields.empty()) return true;
      if (!more) return false;
    }
  }

 private:
  Characters& text_;
  const std::string& file_;
  char separator_;
  int line_ = 1;

  // After a CR or LF: its line end is passed.
  void EndLine(int c) {
    if (c == '\r' && text_.Peek() == '\n') text_.Get();
    ++line_;
  }

  // One line's fields (more lines for line ends in quotes); false at the end of the text.
  bool ReadDelimitedLine(Row& row) {
    std::string field;
    bool quoted = false, any = false;
    auto endField = [&] {
      row.fields.push_back(quoted ? field : Trimmed(field));
      field.clear();
      quoted = false;
    };
    for (;;) {
      const int c = text_.Get();
      if (c < 0 || c == '\r' || c == '\n') {
        if (any) endField();
        if (c < 0) return false;
        EndLine(c);
        return true;
      }
      if (c == '"' && !quoted && Trimmed(field).empty()) {
        field.clear();
        quoted = any = true;
        ReadQuoted(field);
      } else if (c == separator_) {
        endField();
        any = true;
      } else if (quoted) {
        if (!IsBlankChar(c)) throw DataError(file_ + " line " + std::to_string(line_) + ": text after a quoted field");
      } else {
        any = any || !IsBlankChar(c);
        field += static_cast<char>(c);
      }
    }
  }

  // Up to the closing quote; a doubled quote is one.
  void ReadQuoted(std::string& field) {
    for (int c = text_.Get(); c >= 0; c = text_.Get()) {
      if (c == '"') {
        if (text_.Peek() != '"') return;
        text_.Get();
      } else if (c == '\n' || (c == '\r' && text_.Peek() != '\n')) {
        ++line_;
      }
      field += static_cast<char>(c);
    }
  }

  bool ReadColumnsLine(Row& row) {
    for (;;) {
      int c = text_.Get();
      if (c < 0) return false;
      if (c == '\r' || c == '\n') {
        EndLine(c);
        return true;
      }
      if (IsBlankChar(c)) continue;
      std::string field;
      if (c == '"') {
        for (c = text_.Peek(); c >= 0 && c != '"' && c != '\r' && c != '\n'; c = text_.Peek())
          field += static_cast<char>(text_.Get());
        if (c == '"') text_.Get();
      } else {
        field += static_cast<char>(c);
        for (c = text_.Peek(); c >= 0 && !IsBlankChar(c) && c != '\r' && c != '\n'; c = text_.Peek())
          field += static_cast<char>(text_.Get());
      }
      row.fields.push_back(std::move(field));
    }
  }
};

// How a table's fields are read.
struct Dialect {
  char separator = ',';
  bool decimalComma = false;
};

std::string DialectText(const Dialect& d) {
  if (d.separator == Blanks) return "columns separated by blanks";
  const std::string by = d.separator == '\t' ? "tabs" : std::string("'") + d.separator + "'";
  return "fields separated by " + by + (d.decimalComma ? " with decimal commas" : " with decimal points");
}

// A field's number: with decimal commas "0,5" is one half, and a field with a point is none.
std::optional<float> FieldNumber(std::string_view field, bool decimalComma) {
  if (!decimalComma) return ParseSingle(field);
  if (field.find('.') != std::string_view::npos) return std::nullopt;
  std::string text(field);
  std::replace(text.begin(), text.end(), ',', '.');
  return ParseSingle(text);
}

bool AllNumbers(const Row& row, bool decimalComma) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [&](const std::string& f) { return FieldNumber(f, decimalComma).has_value(); });
}

// The header and the first rows of the lead, read with `separator`.
std::vector<Row> LeadRowsWith(const std::string& file, const std::string& lead, char separator) {
  Characters text(lead, nullptr);
  RowReader reader(text, file, separator);
  std::vector<Row> rows;
  Row row;
  // The lead holds more line ends than these rows (or the whole input): none of them is cut off.
  try {
    while (rows.size() < LeadRows && reader.Next(row)) rows.push_back(std::move(row));
  } catch (const DataError&) {
    return {};  // quotes that this separator does not end: not the table's
  }
  return rows;
}

// The separator that gives the header and the first rows one count of at least two fields (a
// tab, then ';', then ','), else blanks; decimal commas when the separator is not ',' and the
// numbers of the first rows with a comma or a point in them are numbers only with their comma as
// the decimal point ("0,5").
Dialect DetectDialect(const std::string& file, const std::string& lead, std::optional<char> separator,
                      bool decimalComma) {
  Dialect d;
  std::vector<Row> rows;
  if (separator) {
    d.separator = *separator;
    rows = LeadRowsWith(file, lead, d.separator);
  } else {
    d.separator = Blanks;
    for (char candidate : {'\t', ';', ','}) {
      std::vector<Row> split = LeadRowsWith(file, lead, candidate);
      if (split.empty() || split[0].fields.size() < 2) continue;
      const bool even = std::all_of(split.begin(), split.end(),
                                    [&](const Row& r) { return r.fields.size() == split[0].fields.size(); });
      // The first separator the header holds, unless a later one splits every row evenly.
      if (d.separator == Blanks || even) {
        d.separator = candidate;
        rows = std::move(split);
      }
      if (even) break;
    }
    if (d.separator == Blanks) rows = LeadRowsWith(file, lead, Blanks);
  }
  d.decimalComma = decimalComma;
  if (!decimalComma && d.separator != ',') {
    bool commas = false, points = false;
    for (size_t r = 1; r < rows.size(); ++r)
      for (const std::string& f : rows[r].fields) {
        commas = commas || (f.find(',') != std::string::npos && FieldNumber(f, true));
        points = points || (f.find('.') != std::string::npos && ParseSingle(f));
      }
    d.decimalComma = commas && !points;
  }
  return d;
}

// The program's own format, as F5 reads it: a first integer N and a second one, each after
// blanks and line ends, and on the second one's line no more numbers (a line of numbers is the
// first row of a table without names).
bool IsConversionFormat(std::string_view text) {
  if (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
  text = text.substr(0, text.find(EndOfText));
  size_t pos = 0;
  auto nextWord = [&](bool sameLine) -> std::optional<std::string_view> {
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 32) {
      if (sameLine && (text[pos] == '\r' || text[pos] == '\n')) return std::nullopt;
      ++pos;
    }
    const size_t start = pos;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 32) ++pos;
    if (pos == start) return std::nullopt;
    return text.substr(start, pos - start);
  };
  const auto count = nextWord(false), second = nextWord(false);
  if (!count || !second || !ParseInteger(*count) || !ParseInteger(*second)) return false;
  bool anyMore = false, allNumbers = true;
  while (const auto word = nextWord(true)) {
    anyMore = true;
    allNumbers = allNumbers && ParseSingle(*word).has_value();
  }
  return !anyMore || !allNumbers;
}

std::string Where(const std::string& file, const Row& row) { return file + " line " + std::to_string(row.line); }

// Column `column`'s name as UTF-8, for the program to store in code page 437.
std::string CurveName(const std::string& file, const Row& header, size_t column, TextEncoding encoding) {
  const std::string& name = header.fields[column];
  const std::u32string characters = DecodeText(name, encoding);
  std::string utf8;
  for (char32_t c : characters) AppendUtf8(utf8, c);
  const std::string where = Where(file, header) + ", column " + std::to_string(column + 1) + ": the name \"" + utf8 +
                            "\"";
  if (std::any_of(characters.begin(), characters.end(), [](char32_t c) { return c < 32; }))
    throw DataError(where + " holds a control character");
  if (characters.size() > static_cast<size_t>(CurveNameLength))
    Report(where + " is cut to its first " + std::to_string(CurveNameLength) + " characters");
  return utf8;
}

// The text F5 converts, written into its file as it is made.
class ConversionTextFile {
 public:
  explicit ConversionTextFile(const fs::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw DataError(path_.string() + ": cannot create it: " + std::strerror(errno));
  }
  ~ConversionTextFile() {
    if (file_) std::fclose(file_);
  }
  void Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
  }
  void Close() {
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok) Fail();
  }

 private:
  fs::path path_;
  std::FILE* file_;
  // The C library's errno of the write that failed: a full disk is "No space left on device".
  [[noreturn]] void Fail() const { throw DataError(path_.string() + ": cannot write it: " + std::strerror(errno)); }
};

struct TableChoice {
  std::optional<char> separator;
  bool decimalComma = false;
  bool noHeader = false;
  TextEncoding encoding = TextEncoding::Automatic;
};

// The table in the conversion's format: "N 0", N name lines in UTF-8, then one row of N + 1
// numbers a line, each written so that it reads back as the single the table's text reads as.
void WriteTable(const std::string& file, std::string lead, InputFile& input, const TableChoice& choice,
                ConversionTextFile& out) {
  if (lead.starts_with(Utf8ByteOrderMark)) lead.erase(0, Utf8ByteOrderMark.size());
  const Dialect dialect = DetectDialect(file, lead, choice.separator, choice.decimalComma);
  const std::string reading = " (the table was read as " + DialectText(dialect) +
                              "; --separator and --decimal-comma choose another reading)";
  Characters text(std::move(lead), &input);
  RowReader reader(text, file, dialect.separator);
  Row header;
  if (!reader.Next(header)) throw DataError(file + ": no header row of names");
  const size_t columns = header.fields.size();
  if (columns - 1 > MaxCurveColumns)
    throw DataError(Where(file, header) + ": " + std::to_string(columns - 1) + " curve columns; a file holds at most " +
                    std::to_string(MaxCurveColumns) + " (" + std::to_string(ChartsPerFile) + " charts of " +
                    std::to_string(CurvesPerChart) + ")" + reading);
  const bool firstRowIsData = choice.noHeader;
  if (!firstRowIsData && AllNumbers(header, dialect.decimalComma))
    throw DataError(Where(file, header) +
                    ": the first row holds only numbers; a header row of names is needed (--no-header names the "
                    "curves Y1, Y2, ...)");
  out.Write(std::to_string(columns - 1) + " 0\n");
  if (firstRowIsData) {
    for (size_t k = 1; k < columns; ++k) out.Write("Y" + std::to_string(k) + "\n");
  } else {
    std::string names;
    for (size_t k = 1; k < columns; ++k) names += header.fields[k] + '\n';
    const TextEncoding encoding = EncodingOfText(names, choice.encoding);
    for (size_t k = 1; k < columns; ++k) out.Write(CurveName(file, header, k, encoding) + "\n");
  }
  Row row = header;
  std::string line;
  for (bool more = firstRowIsData || reader.Next(row); more; more = reader.Next(row)) {
    if (row.fields.size() != columns)
      throw DataError(Where(file, row) + ": " + std::to_string(row.fields.size()) + " values where the header has " +
                      std::to_string(columns) + " columns" + reading);
    line.clear();
    for (size_t k = 0; k < columns; ++k) {
      std::optional<float> v = FieldNumber(row.fields[k], dialect.decimalComma);
      if (!v)
        throw DataError(Where(file, row) + ", column " + std::to_string(k + 1) + ": '" + row.fields[k] +
                        "' is not a number" + reading);
      line += (k ? " " : "") + ValueText(*v);
    }
    out.Write(line + "\n");
  }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The input's first rows, from which its kind is told.
std::string ReadLead(InputFile& input) {
  std::string lead;
  auto lines = [&] { return std::count(lead.begin(), lead.end(), '\n') + std::count(lead.begin(), lead.end(), '\r'); };
  while ((lead.size() < LeadBytes || lines() <= LeadRows) && lead.size() < 16 * LeadBytes && input.ReadBlock(lead)) {
  }
  return lead;
}

std::optional<char> SeparatorNamed(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  if (*name == "," || *name == ";") return (*name)[0];
  if (*name == "tab" || *name == "\t") return '\t';
  if (*name == "blank" || *name == " ") return Blanks;
  throw UsageError("--separator: ',', ';', tab or blank");
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--force"},
                        {"--truncate"},
                        {"--no-header"},
                        {"--decimal-comma"},
                        {"--format", true},
                        {"--separator", true},
                        {"--text-encoding", true},
                        {"--resources", true}});
  args.RequireFiles(2, 2, "a text file and a curve data file");
  const std::string input = args.files()[0], output = args.files()[1];
  const std::string format = args.choice("--format", {"auto", "conversion", "csv", "tsv", "columns"}).value_or("auto");
  TableChoice choice;
  choice.separator = SeparatorNamed(args.value("--separator"));
  if (!choice.separator && format == "csv") choice.separator = ',';
  if (!choice.separator && format == "tsv") choice.separator = '\t';
  if (!choice.separator && format == "columns") choice.separator = Blanks;
  choice.decimalComma = args.flag("--decimal-comma");
  choice.noHeader = args.flag("--no-header");
  if (auto name = args.value("--text-encoding")) {
    const auto encoding = TextEncodingNamed(*name);
    if (!encoding) throw UsageError("--text-encoding: " + std::string(TextEncodingNames));
    choice.encoding = *encoding;
  }
  const bool table = choice.separator || choice.decimalComma || choice.noHeader;
  if (format == "conversion" && table)
    throw UsageError("--format conversion takes no --separator, --decimal-comma or --no-header");
  const bool force = args.flag("--force");
  std::error_code ec;
  if (output != "-" && !force && fs::exists(output, ec))
    throw DataError(output + ": the file exists (--force replaces it)");
  const Output out(output);
  out.RequireOtherThan(input);
  fs::path resources = FindResources(args.value("--resources"));

  InputFile in(input);
  const std::string shownInput = in.shown();
  std::string lead = ReadLead(in);
  const bool conversion = format == "conversion" || (format == "auto" && !table && IsConversionFormat(lead));

  // The file is made beside its destination, so that putting it in place is a rename.
  TempFolder work(out.folder());
  CopyResources(resources, work.path());
  ConversionTextFile text(work.path() / TextName);
  if (conversion) {
    // As it stands: F5 reads it.
    do {
      text.Write(lead);
      lead.clear();
    } while (in.ReadBlock(lead));
  } else {
    WriteTable(shownInput, std::move(lead), in, choice, text);
  }
  text.Close();

  // A table's names are UTF-8 in the text F5 is given.
  const TextEncoding encoding = conversion ? choice.encoding : TextEncoding::Utf8;
  ProgramRunResult run = RunProgramWithKeys(work.path(), "<F5>" + TextName + "<DOWN>" + DataName + "<DOWN>S<ENTER>",
                                            VideoAdapter::Vga, encoding);
  auto shown = [&](const std::string& s) { return Replaced(s, TextName, shownInput); };
  if (run.errorCode)
    throw DataError(shownInput + ": the conversion stops: Runtime error " + std::to_string(*run.errorCode) + ": " +
                    shown(run.errorDetail));
  constexpr uint8_t TitleScreen = 2;
  if (!run.scriptUsedUp || run.screen != TitleScreen || !fs::exists(work.path() / DataName, ec))
    throw DataError(shownInput + ": the conversion did not end (" + shown(run.statusLine) + ")");
  for (const std::string& notice : run.notices) {
    if (!args.flag("--truncate") && notice.find(RowsReadText) != std::string::npos)
      throw DataError(shown(notice) + ": a chart holds " + std::to_string(CellsPerRecord - 1) +
                      " points (--truncate takes the first of them, as F5 does)");
    Report(shown(notice));
  }
  out.Place(work.path() / DataName, force);
  return ExitOk;
}

}  // namespace cv::datatool
