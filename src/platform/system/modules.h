#pragma once
// Modules: parts of the program built as shared objects and loaded only when a run asks for
// one, so that a run without it maps none of the libraries it needs (a headless run maps no
// window, sound or display library).
//
// Module NAME (letters, digits and '_') is the file curvador-NAME.so, looked for beside the
// program (a build tree) and then in the program's module folder (an install: lib/curvador
// beside bin/), both found from the program's own path. It exports one function with C linkage,
// its entry curvador_make_NAME, whose type the kind of module fixes (FrontendFactory for a
// front-end, platform/machine/frontend_options.h). A module is built with the program it belongs to and
// does not link the platform layer: it calls the program's own, which the program exports.

#include <filesystem>
#include <string>

namespace cv {

// The folder of the running program (from /proc/self/exe); empty when its path cannot be read.
std::filesystem::path ProgramFolder();

// The folder of the program's installed data (the resource files): share/curvador beside the
// program when it is there (a build tree), else the install's (share/curvador beside bin/),
// found from the program's folder as the modules are. Empty when the program's folder is not
// known.
std::filesystem::path InstalledDataFolder();

// The address of module `name`'s entry; nothing with `error` set to "<what> is not available in
// this build" when no file of the module is there, or "<what> cannot be loaded: <why>" when the
// file does not load (the dynamic linker's message) or lacks its entry.
void* LoadModuleEntry(const std::string& name, const std::string& what, std::string& error);

// LoadModuleEntry with the entry's type: LoadModule<FrontendFactory>("window", ...).
template <class Entry>
Entry* LoadModule(const std::string& name, const std::string& what, std::string& error) {
  return reinterpret_cast<Entry*>(LoadModuleEntry(name, what, error));
}

}  // namespace cv
