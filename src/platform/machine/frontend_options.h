#pragma once
// What a front-end is made from: the options of the command line (they belong to the platform
// layer and change nothing in the program's logic), and the factory every front-end offers. A
// front-end built as a module exports its factory as the module's entry (platform/system/modules.h).
//
//   curvador [--frontend=terminal|window|headless] [--keys=FILE] [--screen-log=FILE]
//            [--graphics-log=DIR] [--video=vga|ega|cga|herc|att|none]
//            [--lpt1=TARGET] [--com1=TARGET] [--com2=TARGET] [--device-timeout=SECONDS]
//            [--text-encoding=auto|utf8|cp437|cp1252|cp850] [--zoom=N] [--desktop]
//            [--quiet] [--help] [--version]

#include <memory>
#include <string>

#include "platform/machine/platform.h"

namespace cv {

enum class FrontendKind { Automatic, Terminal, Window, Headless };

// The largest zoom of the window front-end (--zoom=N).
inline constexpr int MostZoom = 16;
// ESC keys a front-end gives once the user left (the window closed, ESC at the terminal's size
// message) before the run is ended without the program's exit; a program that never gets from
// its screens to its end in that many is no program any more.
inline constexpr int MaxClosingKeys = 1000;

struct FrontendOptions {
  FrontendKind frontend = FrontendKind::Automatic;
  std::string keys;         // key script (headless)
  std::string screenLog;    // screen log (headless)
  std::string graphicsLog;  // folder for pictures of the graphics screen (headless)
  VideoAdapter video = VideoAdapter::Vga;
  PortTargets targets;
  TextEncoding textEncoding = TextEncoding::Automatic;  // of the text files the program reads
  bool help = false;
  bool version = false;
  bool quiet = false;    // --quiet: no sound (terminal, window), no feedback lines (headless)
  bool desktop = false;  // --desktop: the run works in ~/Curvador (app/desktop_folder.h)
  int zoom = 0;          // --zoom: the window's whole scale; 0 for the largest that fits the display
};

// Returns the front-end, or nothing with `error` set when it cannot start (a key script that is
// missing or holds an unknown key name, a log that cannot be created, no terminal, no display).
using FrontendFactory = std::unique_ptr<Frontend>(const FrontendOptions& options, std::string& error);

}  // namespace cv
