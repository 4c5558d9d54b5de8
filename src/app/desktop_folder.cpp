// The working folder of a run started from the desktop (--desktop).
#include "app/desktop_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace cv {
namespace {

namespace fs = std::filesystem;

void MakeAbsolute(std::string& path) {
  std::error_code ec;
  if (!path.empty()) path = fs::absolute(path, ec).string();
}

// The demo's files copied into the new folder; a file that is there already stays as it is.
void CopyDemo(const fs::path& demo, const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(demo, ec)) {
    std::error_code fileError;
    if (entry.is_regular_file(fileError))
      fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::skip_existing, fileError);
  }
}

// The folder as the user knows it: ~/Curvador when it is in the home folder.
std::string Shown(const fs::path& folder) {
  const char* home = std::getenv("HOME");
  if (home && *home && folder.parent_path() == fs::path(home)) return "~/" + folder.filename().string();
  return folder.string();
}

}  // namespace

fs::path DesktopFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / DesktopFolderName;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
    return fs::path(user->pw_dir) / DesktopFolderName;
  return {};
}

bool EnterDesktopFolder(const fs::path& folder, const fs::path& demo, FrontendOptions& options, std::string& error) {
  if (folder.empty()) {
    error = "--desktop: the home folder is not known (HOME is not set)";
    return false;
  }
  std::error_code ec;
  if (fs::create_directory(folder, ec)) {
    CopyDemo(demo, folder);
  } else if (ec) {
    error = "--desktop: cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  MakeAbsolute(options.keys);
  MakeAbsolute(options.screenLog);
  MakeAbsolute(options.graphicsLog);
  fs::current_path(folder, ec);
  if (ec) {
    error = "--desktop: cannot work in " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string DesktopFeedback(const fs::path& folder, const PortTargets& targets) {
  return "working in " + Shown(folder) + ": F9 prints to " + targets.lpt1 + ", F10 plots to " + targets.com1;
}

}  // namespace cv
