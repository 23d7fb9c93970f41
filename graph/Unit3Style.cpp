// View > Style and Subsidiary line: the two dialogs over the active slot and
// the redraws that follow them.

#include "engine/QNSlot.h"
#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/StyleCommands.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmChartStyle.h"
#include "graph/fmSubsidLine.h"
#include "platform/Regional.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

bool ActiveSlotValid() { return ValidSlot(ActiveSlot); }

}  // namespace

void TForm3::mniStyleClick() {
  if (!ActiveSlotValid()) return;
  RunOwnedDialog<TfrmChartStyle>(
      this, [](TfrmChartStyle& dlg) { dlg.setWindowTitle(ToQ(ChannelDialogCaption(ActiveSlot))); },
      [](TfrmChartStyle&, int) {}, ActiveSlot);
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniSubsidiarylineClick() {
  if (!ActiveSlotValid()) return;
  const int32_t slot = ActiveSlot;
  RunOwnedDialog<TFrmSubsidLine>(
      this,
      [slot](TFrmSubsidLine& dlg) {
        dlg.Fill(SubsidLinesFromSlot(slot, DecimalSeparator));
        // The lines are not-XOR items: drawn once more they are gone.
        qn::Routines().DrawSubsidiaryLines(slot, SubsidiaryLines);
      },
      [slot](TFrmSubsidLine&, int) { qn::Routines().DrawSubsidiaryLines(slot, SubsidiaryLines); }, slot);
}

}  // namespace qn
