// The terminal front-end's key decoder on fuzzed terminal input, fed in pieces of fuzzed sizes
// with the escape time-out passing between some of them. Besides the sanitizers' rules: every
// extended key is a 0 and a scan code, nothing is held after the time-out, and the input fed
// in pieces without a time-out between decodes to the same keys as fed at once.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "frontends/terminal/key_decoder.h"

using namespace cv;
using namespace cv::fuzz;

namespace {

struct Piece {
  std::string bytes;
  bool expire = false;
};

std::vector<uint8_t> Decode(const std::vector<Piece>& pieces, bool withExpiry) {
  terminal::KeyDecoder decoder;
  std::vector<uint8_t> keys;
  for (const Piece& piece : pieces) {
    decoder.Feed(piece.bytes, keys);
    if (withExpiry && piece.expire) decoder.Expire(keys);
  }
  decoder.Expire(keys);
  if (decoder.Holding()) Finding("the key decoder holds bytes after the time-out");
  return keys;
}

void CheckKeyPairs(const std::vector<uint8_t>& keys) {
  // A 0 starts an extended key: the scan code follows it, so a 0 never ends the keys.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == 0) {
      if (i + 1 == keys.size()) Finding("an extended key without its scan code");
      ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<Piece> pieces;
  bool anyExpiry = false;
  while (in.remaining_bytes() > 0) {
    Piece piece;
    piece.expire = in.ConsumeBool();
    anyExpiry = anyExpiry || piece.expire;
    piece.bytes = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(1, 12));
    pieces.push_back(std::move(piece));
  }
  std::vector<uint8_t> keys = Decode(pieces, true);
  CheckKeyPairs(keys);
  std::vector<uint8_t> inPieces = anyExpiry ? Decode(pieces, false) : keys;
  std::string whole;
  for (const Piece& piece : pieces) whole += piece.bytes;
  if (Decode({Piece{whole, false}}, false) != inPieces)
    Finding("the keys depend on how the terminal's bytes were split");
  return 0;
}
