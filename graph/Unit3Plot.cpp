// Calculations > Plot chnl-chnl: the two channels are chosen in the
// two-channel dialog, then shown against each other.

#include <QLineEdit>

#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/PlotCommands.h"
#include "graph/core/ProcessCommands.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmBiChnlOp.h"
#include "graph/fmPlotChnl.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

void TForm3::mniPlotchnlchnlClick() {
  PreparePlotColourRule();
  BiChannelMode = kBiChannelPlot;
  std::string chnl1, chnl2;
  // The finished handler copies both channel fields whatever button closed the dialog; whether it
  // was Cancel is passed on separately.
  const int result = RunDialog(this, frmBiChannel, [&](TfrmBiChannel& dlg) {
    QObject::connect(&dlg, &QDialog::finished, &dlg, [&dlg, &chnl1, &chnl2] {
      chnl1 = FromQ(dlg.edtChnl1->text());
      chnl2 = FromQ(dlg.edtChnl2->text());
    });
  });
  // The hourglass stays until the function returns, so it also covers the plot dialog.
  const HourGlass busy;
  // When PlotChnlChnlSlots reports false, the plot dialog is never opened.
  if (!PlotChnlChnlSlots(result != mrCancel, chnl1, chnl2)) return;
  const int shown = RunDialog(this, frmPlotChnl1againstChnl2, [](TfrmPlotChnl1againstChnl2& dlg) {
    dlg.SetSlots(PlotChnl1Slot, PlotChnl2Slot);
  });
  // Only OK in the plot dialog redraws the active scale.
  if (shown == mrOk) {
    RedrawFlags = rdActiveScale;
    UpdateGraphWindow(RedrawFlags);
  }
}

}  // namespace qn
