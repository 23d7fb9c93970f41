// Process and Filter menus: the value edits, resampling, derived channels
// and smoothing of the active slot.

#include <QCoreApplication>
#include <QProgressBar>

#include "engine/QNProcess.h"
#include "engine/QNSlot.h"
#include "graph/Unit3.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ProcessMenuCommands.h"
#include "platform/Ui.h"

namespace qn {

namespace {

// A progress sink over the window's bar that shows the bar only at its first range or position
// report, so a command that ends before reporting never shows it; the destructor hides it again.
class ExpandProgress final : public ProgressSink {
 public:
  explicit ExpandProgress(QProgressBar* bar) : bar_(bar) {}
  // Taken down on every way out, failures included.
  ~ExpandProgress() override { bar_->hide(); }
  void SetRange(int min, int max) override {
    Show();
    bar_->setRange(min, max);
  }
  void SetPosition(int position) override {
    Show();
    bar_->setValue(position);
    // repaint() draws the bar at once, so each position is visible while the command is still
    // running.
    bar_->repaint();
  }
  // Text reports are dropped: the bar shows only a number.
  void SetText(const std::string&) override {}

 private:
  // Only once the questions are answered.
  void Show() {
    if (!bar_->isVisible()) bar_->show();
  }
  QProgressBar* bar_;
};

}  // namespace

void TForm3::mniMultiplyClick() { SectionOpCommand(wsMultiply); }
void TForm3::mniAddClick() { SectionOpCommand(wsAdd); }
void TForm3::mniDivideClick() { SectionOpCommand(wsDivide); }
void TForm3::mniSetConstantClick() { SectionOpCommand(wsSetConstant); }
void TForm3::mniSinusClick() { SectionOpCommand(wsSine); }
void TForm3::mniCosinusClick() { SectionOpCommand(wsCosine); }
void TForm3::mniDelZeroClick() { SectionOpCommand(wsDelZero); }
void TForm3::mniInsertClick() { InsertPointsCommand(); }
void TForm3::mniDeleteClick() { DeletePointsCommand(); }
void TForm3::mniReduceClick() { ReduceCommand(); }

void TForm3::mniExpandClick() {
  // The sink lives on the stack for the whole command, so its destructor hides the bar after
  // ExpandCommand returns or throws.
  ExpandProgress progress(ProgressBar1);
  ExpandCommand(&progress);
}

void TForm3::mniDoublePointsClick() {
  // Each time DoublePointsCommand calls the callback, pending events are handled, so the window
  // keeps responding during the work.
  DoublePointsCommand([] { QCoreApplication::processEvents(); });
}

void TForm3::mniIntegrateClick() { DerivedChannelCommand(biIntegrate); }
void TForm3::Differentiate1Click() { DerivedChannelCommand(biDifferentiate); }
void TForm3::DiffcompassClick() { DiffCompassCommand(); }

void TForm3::mniSmooth121Click() { SmoothCommand(4); }
void TForm3::mniSmooth124Click() { SmoothCommand(5); }
void TForm3::mniSmooth1123Click() { SmoothCommand(6); }
void TForm3::mniSmooth111Click() { SmoothCommand(7); }
void TForm3::mniSmoothRunMeanClick() { SmoothRunMeanCommand(); }

void TForm3::mniRunMeanClick() {
  // Without a valid active slot or an image for it, nothing is drawn; otherwise the running mean
  // is drawn onto the pane's canvas and Repaint shows it.
  if (!ValidSlot(ActiveSlot) || !ChanImages[ActiveSlot]) return;
  TChanImage* pane = ChanImages[ActiveSlot];
  RunningMeanCommand(pane->canvas);
  pane->Repaint();
}

}  // namespace qn
