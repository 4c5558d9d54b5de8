// Keyboard and sound: waiting for one key of a list, discarding type-ahead, the error beep.
#include "forms/engine.h"

namespace cv {

uint8_t ReadAllowedKey(const FormsState& f, Keyboard& keyboard) {
  for (;;) {
    uint8_t key = keyboard.ReadByte();
    if (key == 0) key = keyboard.ReadByte();
    // With an empty list no key could ever be accepted: the first key read is returned.
    if (f.AllowedKeyCount == 0) return key;
    bool matched = false;
    for (int k = 1; k <= f.AllowedKeyCount; ++k)
      if (f.AllowedKeys[k] == key) matched = true;
    if (matched) return key;
  }
}

void FlushKeyboard(Keyboard& keyboard) { keyboard.Flush(); }

void ErrorBeep(Speaker& speaker) { speaker.Sound(900, 250); }

bool IsExitKey(const FormsState& f, uint8_t key) {
  for (int k = 1; k <= f.ExitKeyCount; ++k)
    if (f.ExitKeys[k] == key) return true;
  return false;
}

}  // namespace cv
