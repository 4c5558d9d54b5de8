// Finding the resource files in the current folder or among the installed copies.
#include "platform/files/resource_files.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "layout/resources.h"
#include "platform/files/files.h"
#include "platform/system/modules.h"
#include "platform/system/run_error.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// An empty folder stands for the current one. The error_code overload keeps a failed lookup from
// throwing, so the message merely loses the path.
std::string Describe(const std::string& folder) {
  if (!folder.empty()) return folder;
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  return ec ? std::string("the current folder") : "the current folder (" + current.string() + ")";
}

}  // namespace

std::vector<std::string> ResourceFolders() {
  std::vector<std::string> folders{""};
  // A variable set to an empty string counts as unset; a filled one replaces both program-relative
  // folders.
  if (const char* share = std::getenv("CURVADOR_SHARE"); share && *share) {
    folders.emplace_back(share);
    return folders;
  }
  const fs::path program = ProgramFolder();
  if (!program.empty()) {
    folders.push_back((program / CURVADOR_BUILD_SHARE_DIR).lexically_normal().string());
    folders.push_back((program / CURVADOR_INSTALL_SHARE_DIR).lexically_normal().string());
  }
  return folders;
}

std::string FindResourceFile(const std::string& name) {
  std::string looked;
  for (const std::string& folder : ResourceFolders()) {
    // The current folder's entry leaves the name bare, so no separator is put before it.
    const std::string path = ResolveFileName(folder.empty() ? name : (fs::path(folder) / name).string());
    std::error_code ec;
    // A folder that cannot be examined counts as lacking the file, and the search goes on.
    if (fs::exists(path, ec)) return path;
    looked += (looked.empty() ? "" : ", ") + Describe(folder);
  }
  // No return follows, so RunError must not come back.
  RunError(FileNotFound, "cannot open " + name + ": not found in " + looked);
}

bool NamesResourceFile(std::string_view name) {
  // For a blank name npos + 1 wraps to 0, leaving it empty.
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  // "out/curvador.cfg" becomes "curvador.cfg"; without a slash the same wrap keeps the whole name.
  name = name.substr(name.rfind('/') + 1);
  // Only the given name is upper-cased, so these constants must be in capitals to match.
  for (std::string_view resource : {ScreenFileName, HelpFileName, SettingsFileName}) {
    if (name.size() != resource.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(name[i])) == resource[i];
    if (same) return true;
  }
  return false;
}

}  // namespace cv
