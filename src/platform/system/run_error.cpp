/*
 * Throws failures as an exception carrying the program's error number, and turns errno values into
 * such numbers.
 */
#include "platform/system/run_error.h"

#include <cerrno>

namespace cv {

void RunError(int code, const std::string& detail) { throw RuntimeErrorException(code, detail); }

int ErrorCodeFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT: return FileNotFound;
    case ENOTDIR: return PathNotFound;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return AccessDenied;
    // EIO, for one, gives the caller's fallback.
    default: return fallback;
  }
}

}  // namespace cv
