#pragma once
// Where the program's resource files (the screen file, the help file, the settings file) are
// found: a file in the current folder always wins, so that a folder's own changed copy is kept;
// a file it lacks is taken from the installed copies. Those are in the folder named by the
// environment variable CURVADOR_SHARE when it is set (tests, unusual installs), else in
// share/curvador found from the program's own path: beside the program (a build tree) and in
// ../share/curvador (an install).

#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The folders looked in for a resource file, in order; the first is the current folder ("").
std::vector<std::string> ResourceFolders();

// The name to open resource file `name` under: the first folder of ResourceFolders that has it
// (names matched as ResolveFileName matches them). When none has it the program stops with
// run-time error 2, whose detail names every place looked at.
std::string FindResourceFile(const std::string& name);

// Whether the file name at the end of `name` is a resource file's (CURVADOR.SCR, CURVADOR.HLP,
// CURVADOR.CFG, in any case), in whatever folder: such a name is never written as an output,
// since every later run in that folder would read it.
bool NamesResourceFile(std::string_view name);

}  // namespace cv
