// Loading the screen file, the help file and the settings file (the current folder's own, else
// the installed copies), and the one normal way out.
#include <array>
#include <string>

#include "control/control.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "platform/files/resource_files.h"

namespace cv {
namespace {

// Can run again at a later load: a screen file still open is closed before it is opened anew. It
// is left open afterwards, until the next load or EndProgram closes it.
void ReadScreenDirectory(FormsState& f) {
  RecordFile& screens = f.ScreenFile;
  if (screens.IsOpen()) screens.Close();
  screens.Open(FindResourceFile(std::string(ScreenFileName)), ScreenRecordSize, RecordFile::Mode::ReadOnly);
  std::array<uint8_t, ScreenDirectoryRecords * ScreenRecordSize> block{};
  screens.ReadBlock(block.data(), ScreenDirectoryRecords);
  // The file counts records from 1; in memory the index is ready for a seek.
  for (int i = 0; i < ScreenDirectoryWords; ++i) {
    // Each entry takes two bytes, so entry 3 comes from bytes 6 and 7; a stored 5 becomes 4, and a
    // stored 0 becomes -1.
    int16_t stored = GetInt16(block.data() + 2 * i);
    f.ScreenDirectory[i] = static_cast<int16_t>(stored - 1);
  }
}

void ReadHelpDirectory(FormsState& f) {
  RecordFile& help = f.HelpFile;
  if (help.IsOpen()) help.Close();
  help.Open(FindResourceFile(std::string(HelpFileName)), HelpRecordSize, RecordFile::Mode::ReadOnly);
  // ReadBlock is given a record count and not the array's size, so a mismatch with the directory's
  // size has to stop the build here.
  static_assert(sizeof(f.HelpDirectory) == HelpDirectorySize);
  help.ReadBlock(f.HelpDirectory.data(), HelpDirectoryRecords);
}

// The calls follow the layout of the file line by line, so a change in their order would put
// numbers in the wrong settings.
void ReadSettings(Settings& settings) {
  TextFile file;
  file.Open(FindResourceFile(std::string(SettingsFileName)));
  file.SkipLine();
  for (int i = 1; i <= ConfiguredCurveColours; ++i) settings.ConfiguredCurveColour[i] = file.ReadInteger();
  file.SkipLine();
  // The colours in use start again from the configured ones at every load, dropping whatever they
  // held.
  settings.CurveColour = settings.ConfiguredCurveColour;
  file.SkipLine();
  settings.BackgroundColour = file.ReadInteger();
  settings.DrawingColour = file.ReadInteger();
  file.SkipLine();
  file.Close();
}

}  // namespace

void LoadResources(Program& p) {
  ReadScreenDirectory(p.forms);
  ReadHelpDirectory(p.forms);
  ReadSettings(p.settings);
  // The colour is kept as well as set, because ShowChartPreview later sets the border from this
  // field.
  p.display.BorderColour = 1;
  TextScreen screen(p.platform.video);
  SetBorderColour(screen, 1);
  p.forms.FirmName = BannerFirmName;
}

void EndProgram(Program& p) {
  if (p.forms.ScreenFile.IsOpen()) p.forms.ScreenFile.Close();
  CloseCurveFiles(p.files);
  const WindowRect& w = FullScreenWindow;
  FormsContext forms(p.forms, p.platform);
  ClearWindow(forms.screen, w.top, w.left, w.bottom, w.right, 0x07, 0);
  CursorOn(forms);
  p.display.BorderColour = 0;
  SetBorderColour(forms.screen, 0);
  ClearWindow(forms.screen, w.top, w.left, w.bottom, w.right, 0x07, 0);
  // Control never returns to the caller: the exception unwinds the stack, so the closing of files
  // and the screen reset must come before it.
  throw ProgramExit{0};
}

}  // namespace cv
