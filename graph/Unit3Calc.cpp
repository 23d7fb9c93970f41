// Calculations menu: synchronisation and the frequency search.

#include <QAction>

#include "engine/QNExtrema.h"
#include "engine/QNSlot.h"
#include "graph/Unit3.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ProcessMenuCommands.h"
#include "graph/core/Unit3Core.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

// Calculations menu handlers: synchronisation, and a frequency search on the active pane that
// marks extrema, shows the result, offers to save it and redraws. SetFrequencyItems keeps Dispose
// and Show result enabled only while found extrema exist.
void TForm3::mniSIAdjustmentClick() { SynchronizeCommand(); }

void TForm3::SetFrequencyItems(bool found) {
  MenuItem("mniDisposeExtrema")->setEnabled(found);
  MenuItem("mniShowResult")->setEnabled(found);
}

void TForm3::mniSearchExtremaClick() {
  // A cancelled sensitivity question ends the search before any slot is checked.
  if (!AskFrequencySensitivity(DecimalSeparator)) return;
  if (!ValidSlot(ActiveSlot) || !ChanImages[ActiveSlot]) return;
  TChanImage* pane = ChanImages[ActiveSlot];
  const bool found = SearchFrequency(pane->canvas);
  pane->Repaint();
  SetFrequencyItems(found);
  if (found) {
    mniShowResultClick();
    // A cancelled save dialog keeps the previous FreqFileName and writes no file.
    if (const std::optional<std::string> name = RunSaveDialog("Save frequencies in: ", FreqFileName, false)) {
      FreqFileName = *name;
      WriteFrequencyFile(FreqFileName, ActiveSlot);
    }
  }
  // Also after an empty search: the marks of the one before must go.
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniDisposeExtremaClick() {
  FreeExtremumList();
  SetFrequencyItems(false);
}

void TForm3::mniShowResultClick() { ui().ShowMessage(FrequencyResultText()); }

}  // namespace qn
