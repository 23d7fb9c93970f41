/*
 * Asks, slot by slot, whether each modified channel is saved before the window closes.
 */
#include "graph/core/CloseCommands.h"

#include "engine/QNExtrema.h"
#include "engine/QNglobal.h"
#include "platform/Ui.h"

namespace qn {

std::string ModifiedChannelQuestion(int32_t slot) {
  return " Channel " + SlotRecs[slot].Caption + " is modified. Save as binary file? ";
}

bool GraphCloseQuery(const std::function<void(int32_t slot)>& exportBinary) {
  FreeExtremumList();
  bool canClose = true;
  for (int32_t s = 0; s < kSlotCount; ++s) {
    if (!ChannelModified[s]) continue;
    const int answer = ui().MessageDlg(ModifiedChannelQuestion(s), DlgType::Confirmation, mbYesNoCancel);
    if (answer == mrNo) continue;
    canClose = false;
    // Yes and Cancel both refuse the close; only Yes exports and keeps asking, any other answer
    // stops.
    if (answer != mrYes) break;
    if (exportBinary) exportBinary(s);
  }
  return canClose;
}

}  // namespace qn
