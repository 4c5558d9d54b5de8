#pragma once
// Office paper for the virtual printer: each sheet of its continuous paper laid whole on an A4 or
// Letter page, scaled down to fit inside the margins, its aspect kept, centred.

#include <optional>

#include "devices/document.h"
#include "platform/ports/virtual_devices.h"  // PrinterPaper

namespace cv {

inline constexpr PageSize A4Paper{210 / MillimetresPerInch * PointsPerInch, 297 / MillimetresPerInch* PointsPerInch};
inline constexpr PageSize LetterPaper{8.5 * PointsPerInch, 11 * PointsPerInch};
// The least margin on office paper, which every office printer can print inside.
inline constexpr double PaperMargin = PointsPerInch / 4;

// The system's office paper, as paperconf and CUPS find it: the paper that PAPERSIZE names, else
// the one named in the file PAPERCONF names or in /etc/papersize, else the paper of the locale
// (LC_PAPER, as `locale height` shows it); Letter where that is Letter, A4 otherwise.
PrinterPaper SystemPaper();

// The office page the printer's sheets go on, or nothing for the continuous paper itself.
// `toCommand`: the pages go to a command (a print queue), not into document files.
std::optional<PageSize> PaperPage(PrinterPaper paper, bool toCommand);

// `sheet` laid on `paper`.
Page OnPaper(const Page& sheet, PageSize paper);

// Hands every page on laid on office paper.
class OnPaperSink : public PageSink {
 public:
  OnPaperSink(PageSink& pages, PageSize paper) : pages_(pages), paper_(paper) {}
  void AddPage(const Page& page) override { pages_.AddPage(OnPaper(page, paper_)); }
  void Finish() override { pages_.Finish(); }

 private:
  PageSink& pages_;
  PageSize paper_;
};

}  // namespace cv
