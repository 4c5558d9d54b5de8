#pragma once
// What the forms engine works with besides its own state: the text screen it paints, the
// keyboard it reads, the speaker, the printer port and the front-end's notices; and the context
// that holds them with the state, which the caller builds over its forms state and platform.

#include <cstdint>
#include <string_view>

#include "forms/forms_state.h"
#include "platform/machine/platform.h"

namespace cv {

// The text screen as the engine paints it: the 80 x 25 cells of video memory with their
// attributes, the hardware cursor and the border. Rows and columns run from 1.
class TextScreen {
 public:
  explicit TextScreen(VideoMemory& video) : video_(video) {}
  // The cell at (row, col); a column past 80 runs on into the next row, and a cell off the
  // screen stops the program with run-time error 201.
  Cell& at(int row, int col) { return video_.at(row, col); }
  // The cell `k` places after (row, col): cells run along the row and on into the next one. A
  // cell past the end of the screen stops the program, naming it.
  Cell& CellAfter(int row, int col, int k);
  // The hardware cursor shown or hidden, and its place (row 1..25, column 1..80).
  void ShowCursor(bool shown) { video_.cursorVisible = shown; }
  void PlaceCursor(int row, int col) {
    video_.cursorRow = row;
    video_.cursorCol = col;
  }
  // The border (overscan) colour 0..15.
  void SetBorder(uint8_t colour) { video_.border = colour; }

 private:
  VideoMemory& video_;
};

// The speaker: a tone of `hz` for `ms` milliseconds; a stop signal ends the run after it.
class Speaker {
 public:
  explicit Speaker(Platform& platform) : platform_(platform) {}
  void Sound(int hz, int ms) { platform_.Sound(hz, ms); }

 private:
  Platform& platform_;
};

// The printer port: a printout is written, sent and ended in one call (a numbered target then
// writes its file).
class PrinterPort {
 public:
  explicit PrinterPort(Platform& platform) : platform_(platform) {}
  void PrintOut(std::string_view bytes) {
    PortSink& printer = platform_.printer();
    printer.BeginPrintout();
    printer.Write(bytes);
    printer.Flush();
    platform_.EndPrintout();
  }

 private:
  Platform& platform_;
};

// The front-end's notices: a message the status line shows until a key is pressed is handed to
// the front-end as well (a headless run writes it on standard error).
class Notices {
 public:
  explicit Notices(Platform& platform) : platform_(platform) {}
  void Show(std::string_view text) { platform_.Notice(text); }

 private:
  Platform& platform_;
};

// What a form runs on: the engine's state and the services it uses, all by reference, so that
// a copy works on the same state and the same machine.
struct FormsContext {
  FormsContext(FormsState& state, Platform& platform)
      : forms(state),
        screen(platform.video),
        keyboard(platform.keyboard),
        speaker(platform),
        printer(platform),
        notices(platform) {}

  // The engine's own state: the resource files, the current screen, the value tables and the
  // form state.
  FormsState& forms;
  // The cells the engine paints, the hardware cursor and the border.
  TextScreen screen;
  // The keys the form reads; a read that has to wait first shows the screen.
  Keyboard& keyboard;
  // The error beep.
  Speaker speaker;
  // Alt-P's print of the text screen.
  PrinterPort printer;
  // ShowNotice's message, for the front-end.
  Notices notices;
};

}  // namespace cv
