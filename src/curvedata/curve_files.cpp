// The curve data file and the work file as a whole: closing the data file, and what the end of
// the program does to both.
#include <string>

#include "curvedata/curvedata.h"

namespace cv {

void CloseDataFile(CurveFiles& files) {
  if (files.DataFile.IsOpen()) files.DataFile.Close();
  files.DataFileOpen = false;
}

void CloseCurveFiles(CurveFiles& files) {
  if (files.EraseWorkFileAtExit) {
    RecordFile& work = files.WorkFile;
    if (work.IsOpen()) work.Close();
    // The work file variable keeps the name it was last opened with; one that was never opened
    // here is given the work file's name first.
    if (work.name().empty()) {
      work.CreateOwn(std::string(WorkFileName), CurveRecordSize);
      work.Close();
    }
    work.Erase();
  }
  if (files.DataFileOpen) CloseDataFile(files);
}

void CloseCurveFilesAfterStop(CurveFiles& files) {
  files.DataFile.Discard();
  try {
    CloseCurveFiles(files);
  } catch (...) {
  }
}

}  // namespace cv
