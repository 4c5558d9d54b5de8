#pragma once
// Decodes what a terminal sends for the keys (xterm, VT, rxvt and Linux console sequences,
// UTF-8 text) into the program's key bytes: a plain key is its code page 437 byte, an extended
// key is 0 followed by its PC scan code.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv::terminal {

// How long a lone ESC waits for the rest of a sequence before it counts as the ESC key.
inline constexpr int EscapeTimeoutMs = 50;

class KeyDecoder {
 public:
  // Decodes `bytes` and appends the key bytes to `keys`, in the order typed. The start of a
  // sequence left incomplete at the end is held for the next call.
  void Feed(std::string_view bytes, std::vector<uint8_t>& keys);
  // Nothing followed within EscapeTimeoutMs: what is held is taken as typed (a lone ESC is the
  // ESC key, ESC and one character an Alt key); a broken sequence is dropped.
  void Expire(std::vector<uint8_t>& keys);
  // True while the start of a sequence waits for more bytes.
  bool Holding() const { return !held_.empty(); }
  void Reset() { held_.clear(); }

  // The parameters of the last primary device attributes answer ("CSI ? 62;4 c" gives "62;4"),
  // empty when none came. Such answers are no keys.
  const std::string& deviceAttributes() const { return deviceAttributes_; }
  bool deviceAttributesSeen() const { return deviceAttributesSeen_; }

 private:
  std::string held_;
  std::string deviceAttributes_;
  bool deviceAttributesSeen_ = false;

  // Decodes one key or sequence at the start of `s`: the bytes used, or 0 when `s` is only the
  // start of one.
  size_t DecodeOne(std::string_view s, std::vector<uint8_t>& keys);
  size_t DecodeEscape(std::string_view s, std::vector<uint8_t>& keys);
  size_t DecodeCsi(std::string_view s, std::vector<uint8_t>& keys);
  size_t DecodeSs3(std::string_view s, std::vector<uint8_t>& keys);
  size_t DecodeUtf8(std::string_view s, std::vector<uint8_t>& keys);
  void CsiKey(std::string_view params, char final, std::vector<uint8_t>& keys);
};

}  // namespace cv::terminal
