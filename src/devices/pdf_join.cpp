// Joining one-page PDFs of cairo: the objects of each page are renumbered and appended with the
// changed nodes of the page tree, a cross-reference section and a trailer. A group 4 picture is
// deflated on top.
#include "devices/pdf_join.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

namespace cv {

namespace {

constexpr long PagesObject = 1, CatalogObject = 2, InfoObject = 3;
constexpr size_t PagesPerNode = 64;

// An object of an update and where it begins in the document.
struct Entry {
  long number;
  size_t offset;
};
constexpr std::string_view Header = "%PDF-1.4\n%\xB5\xED\xAE\xFB\n";
constexpr long MaxObjects = 1 << 20;

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) {
  return IsSpace(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '/' || c == '%';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view s, size_t& at) {
  while (at < s.size() && IsSpace(s[at])) ++at;
}

// Reads at most 12 digits, which bounds the value; a longer run gives nullopt. The position moves
// even on failure, so a caller that may have to go back passes a copy.
std::optional<long> Number(std::string_view s, size_t& at) {
  SkipSpaces(s, at);
  const size_t start = at;
  long value = 0;
  while (at < s.size() && IsDigit(s[at]) && at - start < 12) value = value * 10 + (s[at++] - '0');
  if (at == start || (at < s.size() && IsDigit(s[at]))) return std::nullopt;
  return value;
}

// "N G R" at `at`: the object number, with `at` moved behind the R.
std::optional<long> Reference(std::string_view s, size_t& at) {
  // A copy of the position is used, so `at` stays put when the text turns out not to be a
  // reference.
  size_t p = at;
  auto n = Number(s, p);
  if (!n || p >= s.size() || !IsSpace(s[p])) return std::nullopt;
  auto g = Number(s, p);
  if (!g || p >= s.size() || !IsSpace(s[p])) return std::nullopt;
  SkipSpaces(s, p);
  // The R must stand alone: "1 0 RG" is not a reference.
  if (p >= s.size() || s[p] != 'R' || (p + 1 < s.size() && !IsDelimiter(s[p + 1]))) return std::nullopt;
  at = p + 1;
  return n;
}

// The object a key refers to ("/Root 7 0 R"; "/Kids [ 2 0 R ]" with `bracket`).
std::optional<long> ReferenceAfter(std::string_view text, std::string_view key, bool bracket = false) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  if (bracket) {
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] != '[') return std::nullopt;
    ++at;
  }
  return Reference(text, at);
}

// Where the stream's data begins (behind the keyword "stream"), or the end of a plain object.
size_t DictionaryEnd(std::string_view object) {
  // The keyword counts only after white space or '>' and before a line end. This passes over the
  // "stream" within "endstream", which follows a 'd'.
  for (size_t at = object.find("stream"); at != std::string_view::npos; at = object.find("stream", at + 1)) {
    const bool before = at > 0 && (IsSpace(object[at - 1]) || object[at - 1] == '>');
    const bool after = at + 6 < object.size() && (object[at + 6] == '\n' || object[at + 6] == '\r');
    if (before && after) return at;
  }
  return object.size();
}

// `object` with its number and the references of its dictionary renumbered by `numbers`.
std::optional<std::string> Renumbered(std::string_view object, long number, const std::map<long, long>& numbers) {
  size_t at = 0;
  auto own = Number(object, at);
  auto generation = Number(object, at);
  SkipSpaces(object, at);
  // The object must carry the number the table gave it; otherwise the table's offset does not
  // point at its start.
  if (!own || *own != number || !generation || object.substr(at, 3) != "obj") return std::nullopt;
  std::string out = std::to_string(numbers.at(number)) + " 0 obj";
  at += 3;
  // Only the part before the stream is rewritten. Stream data is copied byte for byte, since
  // digits in it are no references and its length must still match.
  const size_t end = DictionaryEnd(object);
  while (at < end) {
    // A number begins only after a delimiter, so the digits in a name such as /F12 are left alone.
    // The object's header lies before this point, so there is a previous character.
    if (IsDigit(object[at]) && IsDelimiter(object[at - 1])) {
      size_t p = at;
      // With 3 mapped to 8, "/Contents 3 0 R" becomes "/Contents 8 0 R". A plain number, as in a
      // page size, fails here and its digits are copied below.
      if (auto n = Reference(object, p)) {
        auto to = numbers.find(*n);
        // A reference to an object that is not carried over, such as the page's catalogue, would
        // dangle, so the page is refused.
        if (to == numbers.end()) return std::nullopt;
        out += std::to_string(to->second) + " 0 R";
        at = p;
        continue;
      }
      while (at < end && IsDigit(object[at])) out += object[at++];
      continue;
    }
    out += object[at++];
  }
  out.append(object.substr(end));
  return out;
}

// A stream coded in CCITT group 4 alone, deflated as well (the code of a sheet's dotted lines
// repeats itself: deflating takes it to two thirds), and its length object with the new length.
struct Deflated {
  std::string object;
  long lengthObject;
  std::string length;
  std::string picture;  // what makes the picture: its dictionary behind the length and its data
};
std::optional<Deflated> DeflatedFax(std::string_view object, const std::map<long, std::string_view>& objects) {
  const size_t end = DictionaryEnd(object);
  if (end == object.size()) return std::nullopt;
  std::string dictionary(object.substr(0, end));
  const size_t filter = dictionary.find("/Filter /CCITTFaxDecode");
  if (filter == std::string::npos) return std::nullopt;
  // cairo gives the length as an object of its own.
  size_t at = dictionary.find("/Length");
  if (at == std::string::npos) return std::nullopt;
  at += 7;
  const auto lengthObject = Reference(dictionary, at);
  if (!lengthObject || !objects.count(*lengthObject)) return std::nullopt;
  const std::string_view lengthText = objects.at(*lengthObject);
  size_t p = 0;
  if (!Number(lengthText, p) || !Number(lengthText, p)) return std::nullopt;
  SkipSpaces(lengthText, p);
  if (lengthText.substr(p, 3) != "obj") return std::nullopt;
  p += 3;
  const auto length = Number(lengthText, p);
  size_t data = end + 6;
  if (data < object.size() && object[data] == '\r') ++data;
  if (data < object.size() && object[data] == '\n') ++data;
  if (!length || data + static_cast<size_t>(*length) > object.size()) return std::nullopt;

  const std::string_view code = object.substr(data, static_cast<size_t>(*length));
  uLongf size = compressBound(static_cast<uLong>(code.size()));
  std::string deflated(size, '\0');
  // Level 1: level 6 takes a sheet's code only 2 % further in twice the time, 9 no further.
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(code.data()),
                static_cast<uLong>(code.size()), Z_BEST_SPEED) != Z_OK)
    return std::nullopt;
  deflated.resize(size);
  dictionary.replace(filter, 23, "/Filter [/FlateDecode /CCITTFaxDecode]");
  const size_t parameters = dictionary.find("/DecodeParms <<");
  if (parameters != std::string::npos) {
    const size_t close = dictionary.find(">>", parameters);
    if (close == std::string::npos) return std::nullopt;
    dictionary.insert(close + 2, " ]");
    dictionary.insert(parameters + 13, "[null ");
  }
  std::string coded = dictionary + "stream\n" + deflated + "\nendstream\nendobj\n";
  size_t behindLength = coded.find("/Length") + 7;
  if (!Reference(coded, behindLength)) return std::nullopt;
  std::string picture = coded.substr(behindLength);
  return Deflated{std::move(coded), *lengthObject,
                  std::to_string(*lengthObject) + " 0 obj\n   " + std::to_string(size) + "\nendobj\n",
                  std::move(picture)};
}

}  // namespace

bool PdfJoiner::AddPage(std::string_view pdf) {
  const size_t startxref = pdf.rfind("startxref");
  if (startxref == std::string_view::npos) return false;
  size_t at = startxref + 9;
  const auto xref = Number(pdf, at);
  if (!xref || static_cast<size_t>(*xref) >= startxref || pdf.substr(static_cast<size_t>(*xref), 4) != "xref")
    return false;

  // The cross-reference table: object number -> where it begins.
  std::map<long, size_t> objectsAt;
  at = static_cast<size_t>(*xref) + 4;
  for (;;) {
    SkipSpaces(pdf, at);
    if (pdf.substr(at, 7) == "trailer") break;
    auto first = Number(pdf, at), count = Number(pdf, at);
    if (!first || !count || *first + *count > MaxObjects) return false;
    for (long i = 0; i < *count; ++i) {
      auto offset = Number(pdf, at), generation = Number(pdf, at);
      SkipSpaces(pdf, at);
      if (!offset || !generation || at >= pdf.size()) return false;
      const char kind = pdf[at++];
      if (kind == 'n' && static_cast<size_t>(*offset) < static_cast<size_t>(*xref))
        objectsAt[*first + i] = static_cast<size_t>(*offset);
      else if (kind != 'f')
        return false;
    }
  }
  const std::string_view trailer = pdf.substr(at, startxref - at);
  const auto root = ReferenceAfter(trailer, "/Root");
  const auto info = ReferenceAfter(trailer, "/Info");
  if (!root || !objectsAt.count(*root)) return false;

  // Each object runs up to the next one, the last one up to the table.
  std::vector<std::pair<size_t, long>> order;
  for (const auto& [number, offset] : objectsAt) order.push_back({offset, number});
  std::sort(order.begin(), order.end());
  std::map<long, std::string_view> objects;
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t end = i + 1 < order.size() ? order[i + 1].first : static_cast<size_t>(*xref);
    objects[order[i].second] = pdf.substr(order[i].first, end - order[i].first);
  }
  const auto pages = ReferenceAfter(objects[*root], "/Pages");
  if (!pages || !objects.count(*pages) || objects[*pages].find("/Count 1") == std::string_view::npos) return false;
  const auto page = ReferenceAfter(objects[*pages], "/Kids", true);
  if (!page || !objects.count(*page)) return false;

  // A picture that an earlier page has is not written again: the page refers to the earlier one.
  std::map<long, std::string> recoded;
  std::map<long, long> earlier;  // object of this PDF -> the document's object of the same picture
  std::vector<std::pair<std::string, long>> newPictures;  // this page's own pictures, by object
  for (const auto& [number, text] : objects)
    if (auto d = DeflatedFax(text, objects)) {
      if (const long known = KnownPicture(d->picture)) {
        earlier[number] = known;
        earlier[d->lengthObject] = 0;
        continue;
      }
      recoded[number] = std::move(d->object);
      recoded[d->lengthObject] = std::move(d->length);
      newPictures.push_back({std::move(d->picture), number});
    }

  // The page goes into the last node of the tree, or a new one when that is full; its own
  // objects follow.
  long next = nextObject_;
  const bool newNode = kids_.empty() || kids_.size() >= PagesPerNode;
  const long node = newNode ? next++ : nodes_.back();
  std::map<long, long> numbers;
  auto written = [&](long number) {
    return number != *root && number != *pages && (!info || number != *info) && !earlier.count(number);
  };
  for (const auto& [offset, number] : order)
    if (written(number)) numbers[number] = next++;
  for (const auto& [number, known] : earlier)
    if (known != 0) numbers[number] = known;
  numbers[*pages] = node;

  std::string out = pages_ == 0 ? std::string(Header) : std::string();
  std::vector<Entry> entries;
  const size_t begin = length_;
  auto put = [&](long number, const std::string& text) {
    entries.push_back({number, begin + out.size()});
    out += text;
    if (out.back() != '\n') out += '\n';
  };
  for (const auto& [offset, number] : order) {
    if (!written(number)) continue;
    const auto changed = recoded.find(number);
    auto text = Renumbered(changed != recoded.end() ? std::string_view(changed->second) : objects[number], number,
                           numbers);
    if (!text) return false;
    put(numbers[number], *text);
  }

  // The node of the page and the root, written anew; the catalogue and the information once.
  std::vector<long> nodes = nodes_, kids = newNode ? std::vector<long>{} : kids_;
  if (newNode) nodes.push_back(node);
  kids.push_back(numbers[*page]);
  auto references = [](const std::vector<long>& list) {
    std::string s;
    for (long n : list) s += " " + std::to_string(n) + " 0 R";
    return s;
  };
  put(node, std::to_string(node) + " 0 obj\n<< /Type /Pages\n   /Parent " + std::to_string(PagesObject) +
                " 0 R\n   /Kids [" + references(kids) + " ]\n   /Count " + std::to_string(kids.size()) +
                "\n>>\nendobj\n");
  put(PagesObject, "1 0 obj\n<< /Type /Pages\n   /Kids [" + references(nodes) + " ]\n   /Count " +
                       std::to_string(pages_ + 1) + "\n>>\nendobj\n");
  if (pages_ == 0) {
    put(CatalogObject, "2 0 obj\n<< /Type /Catalog\n   /Pages 1 0 R\n>>\nendobj\n");
    put(InfoObject, "3 0 obj\n<< /Creator (Curvador)\n   /Producer (cairo)\n>>\nendobj\n");
  }

  // The cross-reference section: runs of consecutive numbers, the first section from 0.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
  const size_t xrefAt = begin + out.size();
  out += "xref\n";
  char line[32];
  for (size_t i = 0; i < entries.size();) {
    size_t j = i + 1;
    while (j < entries.size() && entries[j].number == entries[j - 1].number + 1) ++j;
    const bool fromZero = pages_ == 0 && i == 0;
    out += std::to_string(fromZero ? 0 : entries[i].number) + " " + std::to_string(j - i + (fromZero ? 1 : 0)) + "\n";
    if (fromZero) out += "0000000000 65535 f \n";
    for (size_t k = i; k < j; ++k) {
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", entries[k].offset);
      out += line;
    }
    i = j;
  }
  out += "trailer\n<< /Size " + std::to_string(next) + "\n   /Root 2 0 R\n   /Info 3 0 R\n";
  if (pages_ > 0) out += "   /Prev " + std::to_string(lastXref_) + "\n";
  out += ">>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";

  for (auto& [picture, number] : newPictures) RememberPicture(std::move(picture), numbers[number]);
  pending_ += out;
  length_ += out.size();
  lastXref_ = xrefAt;
  nextObject_ = next;
  nodes_ = std::move(nodes);
  kids_ = std::move(kids);
  ++pages_;
  return true;
}

long PdfJoiner::KnownPicture(const std::string& picture) const {
  for (const auto& [known, number] : pictures_)
    if (known == picture) return number;
  return 0;
}

// The pictures kept are the last few, so that the memory stays the same however many pages come.
void PdfJoiner::RememberPicture(std::string picture, long number) {
  constexpr size_t MostPictures = 8, MostBytes = size_t{8} << 20;
  picturesBytes_ += picture.size();
  pictures_.push_back({std::move(picture), number});
  while (pictures_.size() > MostPictures || (pictures_.size() > 1 && picturesBytes_ > MostBytes)) {
    picturesBytes_ -= pictures_.front().first.size();
    pictures_.pop_front();
  }
}

std::string PdfJoiner::TakeAppended() { return std::exchange(pending_, std::string()); }

}  // namespace cv
