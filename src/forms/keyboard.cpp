// Keyboard and sound: waiting for one key of a list, discarding type-ahead, the error beep.
#include "forms/engine.h"

namespace cv {

uint8_t ReadAllowedKey(Program& p) {
  FormsState& f = p.forms;
  for (;;) {
    uint8_t key = p.platform.keyboard.ReadByte();
    if (key == 0) key = p.platform.keyboard.ReadByte();
    // With an empty list no key could ever be accepted: the first key read is returned.
    if (f.AllowedKeyCount == 0) return key;
    bool matched = false;
    for (int k = 1; k <= f.AllowedKeyCount; ++k)
      if (f.AllowedKeys[k] == key) matched = true;
    if (matched) return key;
  }
}

void FlushKeyboard(Program& p) { p.platform.keyboard.Flush(); }

void ErrorBeep(Program& p) { p.platform.Sound(900, 250); }

bool IsExitKey(const Program& p, uint8_t key) {
  for (int k = 1; k <= p.forms.ExitKeyCount; ++k)
    if (p.forms.ExitKeys[k] == key) return true;
  return false;
}

}  // namespace cv
