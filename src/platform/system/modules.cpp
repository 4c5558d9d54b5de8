// Finding and loading the program's modules.
#include "platform/system/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace cv {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  // The kernel's link gives the real file, so a start through a symbolic link still finds the
  // folder beside it.
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program.parent_path();
}

fs::path InstalledDataFolder() {
  const fs::path folder = ProgramFolder();
  if (folder.empty()) return folder;
  std::error_code ec;
  if (fs::is_directory(folder / "share" / "curvador", ec)) return folder / "share" / "curvador";
  // Normalised as text only; nothing here checks that this folder exists.
  return (folder / CURVADOR_DATA_DIR).lexically_normal();
}

void* LoadModuleEntry(const std::string& name, const std::string& what, std::string& error) {
  const std::string file = "curvador-" + name + ".so";
  const fs::path folder = ProgramFolder();
  if (!folder.empty()) {
    // The first file that exists decides: when it fails to load, the second place is not tried.
    for (const fs::path& path : {folder / file, folder / CURVADOR_MODULE_DIR / file}) {
      std::error_code ec;
      if (!fs::exists(path, ec)) continue;
      // RTLD_NOW binds every function here, so an unresolved one becomes an error text instead of
      // ending the run at its first call.
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module) {
        error = what + " cannot be loaded: " + dlerror();
        return nullptr;
      }
      const std::string entryName = "curvador_make_" + name;
      void* entry = dlsym(module, entryName.c_str());
      if (!entry) {
        error = what + " cannot be loaded: " + path.string() + " has no " + entryName;
        dlclose(module);
        return nullptr;
      }
      // The module stays loaded until the process ends: what it made may live that long.
      return entry;
    }
  }
  // Also reached when the program's folder is unknown.
  error = what + " is not available in this build";
  return nullptr;
}

}  // namespace cv
