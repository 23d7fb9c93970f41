// The Help item of every menu, the program map and the information box.

#include "graph/Unit3.h"
#include "graph/core/HelpCommands.h"
#include "graph/fmHelp.h"

namespace qn {

// Each Help item passes its own HelpItem to HelpCommand; mniSmoothClick is a help item too and
// runs no smoothing.
void TForm3::mniFileHelpClick() { HelpCommand(HelpItem::File); }
void TForm3::mniViewHelpClick() { HelpCommand(HelpItem::View); }
void TForm3::mniHelpZoomClick() { HelpCommand(HelpItem::XZoom); }
void TForm3::mniyZoomHelpClick() { HelpCommand(HelpItem::YZoom); }
void TForm3::mniBaselineHelpClick() { HelpCommand(HelpItem::Baseline); }
void TForm3::mniExportHelpClick() { HelpCommand(HelpItem::Export); }
void TForm3::mniProcessHelpClick() { HelpCommand(HelpItem::Process); }
void TForm3::mniIntChnlHelpClick() { HelpCommand(HelpItem::BiChannel); }
void TForm3::mniFlterHelpClick() { HelpCommand(HelpItem::Filter); }
void TForm3::mniSmoothClick() { HelpCommand(HelpItem::Smooth); }
void TForm3::mniCalcHelpClick() { HelpCommand(HelpItem::Calculations); }
void TForm3::mniHelp1Click() { HelpCommand(HelpItem::Help); }

void TForm3::QNmap1Click() {
  // Without the help form the program map item does nothing.
  if (frmHelp) frmHelp->ShowBitmapFile(ProgramMapFile());
}

void TForm3::mniInfoClick() { InfoCommand(); }

}  // namespace qn
