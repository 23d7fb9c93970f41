// The Help item of every menu, the program map and the information box.

#include "engine/QNglobal.h"
#include "graph/Unit3.h"
#include "graph/fmHelp.h"
#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {

void TForm3::mniFileHelpClick() { ui().ShowHelpPage("mniFile.rtf"); }
void TForm3::mniViewHelpClick() { ui().ShowHelpPage("mniView.rtf"); }
// Joined with its own separator, as it always was.
void TForm3::mniHelpZoomClick() { ui().ShowHelpPage("/mnixZoom.rtf"); }
void TForm3::mniyZoomHelpClick() { ui().ShowHelpPage("mniyZoom.rtf"); }
void TForm3::mniBaselineHelpClick() { ui().ShowHelpPage("mniBaseline.rtf"); }
void TForm3::mniExportHelpClick() { ui().ShowHelpPage("mniExport.rtf"); }
void TForm3::mniProcessHelpClick() { ui().ShowHelpPage("mniProcess.rtf"); }
void TForm3::mniIntChnlHelpClick() { ui().ShowHelpPage("dlgBiChannel.rtf"); }
void TForm3::mniFlterHelpClick() { ui().ShowHelpPage("mniFilter.rtf"); }
void TForm3::mniSmoothClick() { ui().ShowHelpPage("mniSmooth.rtf"); }
void TForm3::mniCalcHelpClick() { ui().ShowHelpPage("mniCalc.rtf"); }
void TForm3::mniHelp1Click() { ui().ShowHelpPage("mniHelp.rtf"); }

void TForm3::QNmap1Click() {
  if (frmHelp) frmHelp->ShowBitmapFile(HelpDir + "QN_map.bmp");
}

void TForm3::mniInfoClick() {
  const size_t slot = static_cast<size_t>(ActiveSlot);
  ui().ShowMessage("Quarnel " + AnalysisName + "\nCapacity kB " + IntToStr(SlotCapacity / 500) +
                   " per channel\n" + ProgramDir + "\n" + BinComment1[slot] + "\n" + BinComment2[slot]);
}

}  // namespace qn
