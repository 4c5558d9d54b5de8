// Loading the screen file, the help file and the settings file (the current folder's own, else
// the installed copies), and the one normal way out.
#include <array>
#include <string>

#include "control/control.h"
#include "forms/forms.h"
#include "platform/resource_files.h"

namespace cv {
namespace {

void ReadScreenDirectory(Program& p) {
  RecordFile& screens = p.forms.ScreenFile;
  if (screens.IsOpen()) screens.Close();
  screens.Open(FindResourceFile(std::string(ScreenFileName)), ScreenRecordSize, RecordFile::Mode::ReadOnly);
  std::array<uint8_t, ScreenDirectoryRecords * ScreenRecordSize> block{};
  screens.ReadBlock(block.data(), ScreenDirectoryRecords);
  // The file counts records from 1; in memory the index is ready for a seek.
  for (int i = 0; i <= 161; ++i) {
    int16_t stored = GetInt16(block.data() + 2 * i);
    p.forms.ScreenDirectory[i] = static_cast<int16_t>(stored - 1);
  }
}

void ReadHelpDirectory(Program& p) {
  RecordFile& help = p.forms.HelpFile;
  if (help.IsOpen()) help.Close();
  help.Open(FindResourceFile(std::string(HelpFileName)), HelpRecordSize, RecordFile::Mode::ReadOnly);
  static_assert(sizeof(p.forms.HelpDirectory) == HelpDirectoryRecords * HelpRecordSize);
  help.ReadBlock(p.forms.HelpDirectory.data(), HelpDirectoryRecords);
}

void ReadSettings(Program& p) {
  TextFile settings;
  settings.Open(FindResourceFile(std::string(SettingsFileName)));
  settings.SkipLine();
  for (int i = 1; i <= 5; ++i) p.settings.ConfiguredCurveColour[i] = settings.ReadInteger();
  settings.SkipLine();
  p.settings.CurveColour = p.settings.ConfiguredCurveColour;
  settings.SkipLine();
  p.settings.BackgroundColour = settings.ReadInteger();
  p.settings.DrawingColour = settings.ReadInteger();
  settings.SkipLine();
  settings.Close();
}

}  // namespace

void LoadResources(Program& p) {
  ReadScreenDirectory(p);
  ReadHelpDirectory(p);
  ReadSettings(p);
  p.files.BorderColour = 1;
  SetBorderColour(p, 1);
  p.forms.FirmName = BannerFirmName;
}

void EndProgram(Program& p) {
  if (p.forms.ScreenFile.IsOpen()) p.forms.ScreenFile.Close();
  if (p.files.WorkFileWritten) {
    RecordFile& work = p.files.WorkFile;
    if (work.IsOpen()) work.Close();
    // The work file variable keeps the name it was last opened with; one that was never opened
    // here is given the work file's name first.
    if (work.name().empty()) {
      work.Create(std::string(WorkFileName), CurveRecordSize);
      work.Close();
    }
    work.Erase();
  }
  if (!p.files.DataFileClosed) {
    if (p.files.DataFile.IsOpen()) p.files.DataFile.Close();
    p.files.DataFileClosed = true;
    p.files.DataFileOpen = false;
  }
  const WindowRect& w = FullScreenWindow;
  ClearWindow(p, w.top, w.left, w.bottom, w.right, 0x07, 0);
  CursorOn(p);
  p.files.BorderColour = 0;
  SetBorderColour(p, 0);
  ClearWindow(p, w.top, w.left, w.bottom, w.right, 0x07, 0);
  throw ProgramExit{0};
}

}  // namespace cv
