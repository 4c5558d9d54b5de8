// The curve data file and the work file as a whole: closing the data file, and what the end of
// the program does to both.
#include <string>

#include "curvedata/curvedata.h"

namespace cv {

void CloseDataFile(Program& p) {
  if (p.files.DataFile.IsOpen()) p.files.DataFile.Close();
  p.files.DataFileOpen = false;
}

void CloseCurveFiles(Program& p) {
  if (p.files.EraseWorkFileAtExit) {
    RecordFile& work = p.files.WorkFile;
    if (work.IsOpen()) work.Close();
    // The work file variable keeps the name it was last opened with; one that was never opened
    // here is given the work file's name first.
    if (work.name().empty()) {
      work.CreateOwn(std::string(WorkFileName), CurveRecordSize);
      work.Close();
    }
    work.Erase();
  }
  if (p.files.DataFileOpen) CloseDataFile(p);
}

void CloseCurveFilesAfterStop(Program& p) {
  p.files.DataFile.Discard();
  try {
    CloseCurveFiles(p);
  } catch (...) {
  }
}

}  // namespace cv
