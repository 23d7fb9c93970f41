// The window's own controls besides the menu: crosslines, Hint, Halt and
// the shape buttons.

#include <QCheckBox>
#include <QMouseEvent>

#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "graph/ChanImageWidget.h"
#include "graph/Unit3.h"
#include "graph/core/Crosslines.h"
#include "platform/Ui.h"

namespace qn {

void TForm3::chxCrossLinesClick() {
  for (int s = 0; s < kSlotCount; ++s) {
    ChanImageWidget* pane = imageWidgets_[s];
    if (!SlotPresent[s] || !pane) continue;
    pane->setCursor(Qt::CrossCursor);
    pane->setMouseTracking(false);
  }
  QObject::disconnect(crossMoves_);
  crossSlot_ = -1;
  if (!cbxCrosslines->isChecked() || !ValidSlot(ActiveSlot)) return;
  ChanImageWidget* pane = imageWidgets_[ActiveSlot];
  if (!pane) return;
  // The lines stand in for the pointer over the active pane.
  pane->setCursor(Qt::BlankCursor);
  pane->setMouseTracking(true);
  crossSlot_ = ActiveSlot;
  crossMoves_ = connect(pane, &ChanImageWidget::mouseMoved, this, [this, slot = crossSlot_](QMouseEvent* e) {
    const QPoint p = imageWidgets_[slot]->ImagePoint(e);
    CrosslinesMouseMove(slot, p.x(), p.y());
  });
}

void TForm3::CrosslinesMouseMove(int slot, int x, int y) {
  if (slot != crossSlot_ || !imageWidgets_[slot]) return;
  MoveCrosslines(imageWidgets_[slot]->image, x, y);
}

void TForm3::btnHintClick() {
  if (HintCode == 1) ui().ShowHelpPage("AlertLessPoints.rtf");
}

void TForm3::btnHaltClick() { HaltRequested = true; }

}  // namespace qn
