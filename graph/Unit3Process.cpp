// Process and Filter menus: peak elimination, the two-channel operations,
// the ramp, the polynomial, the clock drift and the section buffers.

#include <QProgressBar>
#include <QRadioButton>

#include "engine/QNProcess.h"
#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/ProcessCommands.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmAddRamp.h"
#include "graph/fmBiChnlOp.h"
#include "graph/fmElimPeak.h"
#include "graph/fmPolynom.h"
#include "graph/fmSections.h"
#include "graph/fmStretchTime.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

namespace {

// Unlike the sink in the filter commands, this one never shows or hides the bar and accepts a null
// bar; the caller shows it and takes it down.
class BarProgress final : public ProgressSink {
 public:
  explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
  void SetRange(int min, int max) override {
    if (bar_) bar_->setRange(min, max);
  }
  void SetPosition(int position) override {
    if (!bar_) return;
    bar_->setValue(position);
    bar_->repaint();
  }
  void SetText(const std::string&) override {}

 private:
  QProgressBar* bar_;
};

}  // namespace

void TForm3::mniPeakElimClick() {
  RunDialog(this, frmElimPeaks);
  // The redraw runs whatever answer the dialog gave.
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

namespace {

void RunBiChannelDialog(QWidget* owner, int32_t mode) {
  // The global mode is set before the dialog opens, so the one two-channel dialog knows which
  // operation to run; the plot command uses it with kBiChannelPlot.
  BiChannelMode = mode;
  RunDialog(owner, frmBiChannel);
}

}  // namespace

void TForm3::mniAddChnlClick() { RunBiChannelDialog(this, biAdd); }
void TForm3::mniSubtrChanelClick() { RunBiChannelDialog(this, biSubtract); }
void TForm3::mniAbsChannelClick() { RunBiChannelDialog(this, biAbsDiff); }

void TForm3::mniAddRampClick() {
  RunDialog(this, frmAddRamp);
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniPolynomClick() {
  // The setup passes the dialog's Created() result back; when RunDialog reports kDialogNotShown,
  // the window is not redrawn.
  if (RunDialog(this, frmPolynom, [](TfrmPolynom& dlg) { return dlg.Created(); }) == kDialogNotShown) return;
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::Stretchtime1Click() {
  // The start-up instance stays where it was; each command has its own.
  int32_t hours = 0, minutes = 0, seconds = 0;
  bool ahead = true;
  // The close handler copies the dialog's time and compress choice into locals; if it never runs,
  // the defaults (zero time, ahead true) stay.
  const int result = RunDialog(
      this, frmStretchTime, [](TfrmStretchTime&) {},
      [&](TfrmStretchTime& dlg, int) {
        hours = dlg.Hours;
        minutes = dlg.Minutes;
        seconds = dlg.Seconds;
        ahead = dlg.radCompress->isChecked();
      });
  if (result != mrOk) return;
  update();
  {
    HourGlass wait;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ProgressBar1->repaint();
    // HideBar takes the bar down when the block ends, even if CorrectClockDrift throws; since it
    // is declared before progress, progress is destroyed first and the hourglass is restored last.
    struct HideBar {
      QProgressBar* bar;
      ~HideBar() { bar->hide(); }
    } hide{ProgressBar1};
    BarProgress progress(ProgressBar1);
    CorrectClockDrift(hours, minutes, seconds, &progress, ahead, ActiveSlot);
  }
  // The routine marks the slot itself when it changed samples; a refusal leaves it as it was.
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniSecStoreClick() { RunDialog(this, frmStoreSection); }

void TForm3::mniSecOverwriteClick() {
  // At most one overwrite window is kept: an existing one is raised, otherwise a new one owned by
  // this form is shown non-modally, and in both cases focus comes back to the graph window.
  if (frmSecOverwrite) {
    frmSecOverwrite->raise();
  } else {
    auto* w = new TfrmSecOverwrite(this);
    w->show();
  }
  activateWindow();
}

}  // namespace qn
