#pragma once
// --desktop: a run started from the desktop's menu works in a folder of the user's own,
// ~/Curvador, made on its first start with a copy of the installed demo, and prints and plots
// on the virtual printer and plotter there (a PDF printout, an SVG per plot) unless the command
// line names other targets. The program itself knows nothing of it: it runs in its current
// folder with the ports it is given.

#include <filesystem>
#include <string>

#include "platform/machine/frontend_options.h"

namespace cv {

inline constexpr const char* DesktopFolderName = "Curvador";
inline constexpr const char* DesktopPrinterTarget = "printout.pdf";
inline constexpr const char* DesktopPlotterTarget = "plot.svg";

// The folder of a desktop run: Curvador in the home folder ($HOME, else the user's entry).
// Empty when the home folder is not known.
std::filesystem::path DesktopFolder();

// Makes `folder` when it is missing, with the files of the installed demo `demo` copied in
// (nothing there is ever overwritten), and makes it the current folder. The key script, screen
// log and graphics log of the options are made absolute first, so that they still name the
// files of the folder the program was started in. False with `error` set when the folder
// cannot be made or entered.
bool EnterDesktopFolder(const std::filesystem::path& folder, const std::filesystem::path& demo,
                        FrontendOptions& options, std::string& error);

// What the feedback line says at the start of a desktop run: where it works and where the
// printouts and plots go.
std::string DesktopFeedback(const std::filesystem::path& folder, const PortTargets& targets);

}  // namespace cv
