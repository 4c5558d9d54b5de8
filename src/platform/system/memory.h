#pragma once
// Memory the program is about to fill.

#include <cstddef>

namespace cv {

// Asks the system for the pages of [start, start + bytes) at once, in one call, since they are
// about to be written, rather than one page fault at a time as each is first written. Returns
// whether the system took them (it may not know how; the pages then come as before).
bool TakePagesAtOnce(void* start, size_t bytes);

}  // namespace cv
