// View > Style and Subsidiary line: the two dialogs over the active slot and
// the redraws that follow them.

#include "graph/Unit3.h"
#include "graph/core/StyleCommands.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmChartStyle.h"
#include "graph/fmSubsidLine.h"
#include "platform/Regional.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// Owned by the window and window-modal, so the help viewer stays usable.
template <typename Dialog>
int RunStyleDialog(Dialog& dlg) {
  dlg.setWindowModality(Qt::WindowModal);
  return dlg.exec();
}

bool ActiveSlotValid() { return ActiveSlot >= 0 && ActiveSlot < kSlotCount; }

}  // namespace

void TForm3::mniStyleClick() {
  if (!ActiveSlotValid()) return;
  {
    TfrmChartStyle dlg(this, ActiveSlot);
    dlg.setWindowTitle(ToQ(ChannelDialogCaption(ActiveSlot)));
    RunStyleDialog(dlg);
  }
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniSubsidiarylineClick() {
  if (!ActiveSlotValid()) return;
  const int32_t slot = ActiveSlot;
  TFrmSubsidLine dlg(this, slot);
  dlg.Fill(SubsidLinesFromSlot(slot, DecimalSeparator));
  // The lines are not-XOR items: drawn once more they are gone.
  qn::Routines().DrawSubsidiaryLines(slot, SubsidiaryLines);
  RunStyleDialog(dlg);
  qn::Routines().DrawSubsidiaryLines(slot, SubsidiaryLines);
}

}  // namespace qn
